:userdoc.
:docprof toc=123456.

:p.
First line
.br
second line
:p.
third line
:p.
fourth line
.br
:euserdoc.

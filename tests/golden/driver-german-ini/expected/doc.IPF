:userdoc.
:docprof toc=123456.

:p.
Hallo Welt&per.
.br
Ende&per.
.br
:euserdoc.

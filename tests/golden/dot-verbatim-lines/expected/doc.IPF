:userdoc.
:docprof toc=123456.

:p.
First line&per.
:p.

.br
Second line&per.
.:abc

.br
Third line&per.
:hp2.

.br
Fourth line&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Long

.br
Start&per.
:p.
Shown&per.
.br
:euserdoc.

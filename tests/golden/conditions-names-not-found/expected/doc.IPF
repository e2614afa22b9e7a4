:userdoc.
:docprof toc=123456.

:h1 res=1.Names

.br
Start&per.
:p.
Shown&per.
.br
:euserdoc.

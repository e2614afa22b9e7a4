:userdoc.
:docprof toc=123456.

:h1 res=1.Demo

.br
Shown&per.

.br

:h1 res=2.End

.br
Last&per.
.br
:euserdoc.

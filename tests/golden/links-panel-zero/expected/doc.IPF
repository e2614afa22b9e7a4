:userdoc.
:docprof toc=123456.

:h1 res=1.Start
:i1 id=i1.intro

.br
The intro is here&per.
.br
:euserdoc.

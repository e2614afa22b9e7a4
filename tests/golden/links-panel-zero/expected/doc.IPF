:userdoc.
:docprof toc=123456.
:i1 id=i1.intro

:h1 res=1.Start

.br
The intro is here&per.
.br
:euserdoc.

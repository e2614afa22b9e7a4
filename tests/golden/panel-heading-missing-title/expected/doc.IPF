:userdoc.
:docprof toc=123456.

:h1 res=1.

.br
Text&per.
.br
:euserdoc.

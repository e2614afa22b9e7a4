:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Text&per.
.br
:euserdoc.

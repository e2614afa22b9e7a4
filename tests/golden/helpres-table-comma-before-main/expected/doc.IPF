:userdoc.
:docprof toc=123456.

:h1 res=1.First

.br
Text&per.

.br

:h1 res=2.Second

.br
Text&per.
.br
:euserdoc.

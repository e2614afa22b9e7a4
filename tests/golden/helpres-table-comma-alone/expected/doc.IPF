:userdoc.
:docprof toc=123456.

:h1 res=1.Window

.br
Text&per.

.br

:h1 res=2.Control

.br
Text&per.
.br
:euserdoc.

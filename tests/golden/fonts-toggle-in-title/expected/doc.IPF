:userdoc.
:docprof toc=123456.

:h1 res=1.A :font facename=default size=0x0.:color fc=default bc=default.bold:font facename=default size=0x0.:color fc=default bc=default. title

.br
Text&per.
.br
:euserdoc.

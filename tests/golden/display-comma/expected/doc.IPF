:userdoc.
:docprof toc=123456.

:h1 res=1.Smith, John

.br
:font facename=default size=0x0.:color fc=default bc=default.
John Smith
.br

.br
Text&per.
.br
:euserdoc.

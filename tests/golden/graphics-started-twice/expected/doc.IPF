:userdoc.
:docprof toc=123456.

:h1 res=1.Twice

.br
Before&per.:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.
:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.

.br
After&per.
.br
Last&per.
.br
:euserdoc.

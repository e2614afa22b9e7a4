:userdoc.
:docprof toc=123456.

:h1 res=1.Parts

.br
Before&per.:cgraphic.:font facename=Courier size=12x1.
ÚÄÄÄÄÄ¿
³bolt³
ÀÄÄÄÄÄÙ
:ecgraphic.
:i1 id=i1.bolt

:font facename=default size=0x0.:color fc=default bc=default.

.br
After&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Fixed

.br
Before&per.:cgraphic.:font facename=Courier size=10x6.:color fc=default bc=default.
 здд©
 Ё  Ё
 юдды
:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.

.br
After&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Box

.br
Before&per.:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.


.br

:h1 res=2.Next

.br
Text&per.:cgraphic.:font facename=Courier size=12x1.
здд©

:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.
.br
:euserdoc.

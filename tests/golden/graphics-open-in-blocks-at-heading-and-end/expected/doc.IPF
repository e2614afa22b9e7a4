:userdoc.
:docprof toc=123456.

:h1 res=1.Open

.br
Before&per.
:lines align=center.
Mid:elines.:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.


.br

:h1 res=2.Next

.br
Text&per.:lines.
Row:elines.:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.
:font facename=default size=0x0.:color fc=default bc=default.

.br

:h1 res=3.Last
:lines.

Text&per.:elines.

:lines align=center.
End:elines.:cgraphic.:font facename=Courier size=12x1.
здд©

:ecgraphic.

:font facename=default size=0x0.:color fc=default bc=default.
.br
:euserdoc.

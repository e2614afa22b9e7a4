:userdoc.
:docprof toc=123456.

:h1 res=1.Boxes

.br
Before&per.:lines.
Row:elines.:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.
:lines.:font facename=default size=0x0.:color fc=default bc=default.
Row two:elines.

.br
Mid&per.
:lines align=center.
Centre:elines.:cgraphic.:font facename=Courier size=12x1.
здд©
:ecgraphic.
:lines align=center.:font facename=default size=0x0.:color fc=default bc=default.
Centre two:elines.
.br
After&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Fonts

.br
Plain
:font facename='Tms Rmn' size=12x7.:color bc=blue fc=default.

.br
Tms
:font size=0x0 facename=default.:color fc=red bc=default.

.br
Red
:font facename=Helv size=8x5.:color fc=default bc=default.

.br
Eight
:font facename=Courier size=10x6 codepage=437.:color fc=default bc=default.

.br
Ten
:font size=14x8 codepage=850 facename=default.:color fc=default bc=default.

.br
Fourteen
:font facename=default size=0x0.:color fc=default bc=default.

.br
End
.br
:euserdoc.

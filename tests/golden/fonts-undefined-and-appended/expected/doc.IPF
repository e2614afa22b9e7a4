:userdoc.
:docprof toc=123456.

:h1 res=1.Fonts

.br
Plain
:font facename=default size=0x0.:color fc=default bc=default.

.br
Odd
:font facename=Helv size=0x0.:color fc=default bc=default fc=gree.

.br
Green
.br
:euserdoc.

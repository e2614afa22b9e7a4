:userdoc.
:docprof toc=123456.

:h1 res=1.Open

.br
Start&per.
:font size=0x0 facename=default.:color fc=red bc=default.

.br
Warm :hp8.red :ehp8.:color fc=red bc=default.:hp8.bold:ehp8.:color fc=red bc=default.

.br

:h1 res=2.Next

:font size=0x0 facename=default.:color fc=red bc=default.

.br
Only :hp2.bold here:ehp2.
.br
:euserdoc.

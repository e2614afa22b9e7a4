:userdoc.
:docprof toc=123456.

:h1 res=1.A title that is written long enough to run past seventy characters, ok!




.br

:h1 res=2.Two

.br
Text&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Lone

.br
First&per.:ecgraphic.
:font facename=default size=0x0.:color fc=default bc=default.
Second&per.
Third&per.
:elines.
.br
:euserdoc.

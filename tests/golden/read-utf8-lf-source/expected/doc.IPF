:userdoc.
:docprof toc=123456.

:h1 res=1.Caf‚ Mller

.br
The caf‚ of Jos‚ Mller:i1.Mller, Jos‚
 serves t‚ and sáe Kuchen&per.
:p.
Gráe aus K”ln ÄÄ ÉÍ»&per.
.br
:euserdoc.

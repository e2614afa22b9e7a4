:userdoc.
:docprof toc=123456.

:h1 res=1.Prices ? today

.br
Tea costs 3 ?&per.
.br
A smile ? and ? a dash&per.
.br
ÄÄ box lines stay ÄÄ&per.
.br
:euserdoc.

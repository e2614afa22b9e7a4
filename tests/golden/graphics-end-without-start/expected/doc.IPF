:userdoc.
:docprof toc=123456.

:h1 res=1.Lone

.br
First&per.
.br
Second&per.
.br
Third&per.
.br
:euserdoc.

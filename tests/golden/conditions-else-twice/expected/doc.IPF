:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
One&per.
:p.
Three&per.
:p.
Six&per.
.br
:euserdoc.

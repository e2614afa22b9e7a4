:userdoc.
:docprof toc=123456.

:h1 res=1.Title

.br
The bytes Ã© and caf‚&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Title

.br
Textmore&per.
.br
:euserdoc.

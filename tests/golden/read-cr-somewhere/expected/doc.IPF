:userdoc.
:docprof toc=123456.

:h1 res=1.Title
one

.br
Text one&per.
Text two&per.
.br
:euserdoc.

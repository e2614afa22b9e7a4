:userdoc.
:docprof toc=123456.

:p.
Hello&per.
.br
Bye&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

.br
:euserdoc.

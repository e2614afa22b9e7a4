:userdoc.
:docprof toc=123456.

:p.
alpha
:p.
beta
.br
gamma
.br
:euserdoc.

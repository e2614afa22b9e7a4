:userdoc.
:docprof toc=123456.

:p.
alpha beta
gamma
.br
delta
:p.
epsi-lon zeta
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:p.
alpha beta
gamma&per.
.br
delta
:p.
epsilon&colon.
.br
zeta;
.br
etaã
.br
theta
iota
.br
:euserdoc.

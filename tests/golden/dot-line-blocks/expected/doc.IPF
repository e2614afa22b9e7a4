:userdoc.
:docprof toc=123456.

:p.
Flow one&per.:lines.
Line one
Line two

Line three:elines.

.br
Flow two&per.:lines.
Block:elines.

.br
Flow three&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1 global id=h1.One

.br
Text one&per.

.br

:h1 res=2 global id=h2.Two

.br
Text two&per.
.br
:euserdoc.

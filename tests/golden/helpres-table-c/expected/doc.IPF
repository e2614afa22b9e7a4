:userdoc.
:docprof toc=123456.

:h1 res=1.One

.br
Text&per.

.br

:h1 res=2.Two

.br
Text&per.

.br

:h1 res=3.Three

.br
Text&per.

.br

:h1 res=4.Overview

.br
Text&per.

.br

:h1 res=5.Five

.br
Text&per.

.br

:h1 res=6.Fields

.br
Text&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:p.
Text one&per.
:lm margin=5.
.br
Text two&per.
:lm margin=12.
:lm margin=1.
:lm margin=1.
:lm margin=0.
:lm margin=12.
.br
Text three&per.
.br
:euserdoc.

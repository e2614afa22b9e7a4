:userdoc.
:docprof toc=123456.

:p.
Text&per.
.br
More&per.
.br
:euserdoc.

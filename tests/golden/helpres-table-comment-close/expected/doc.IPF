:userdoc.
:docprof toc=123456.

:h1 res=1.Files */ and more

.br
Text&per.

.br

:h1 res=2.Abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvw*/ tail

.br
Text&per.
.br
:euserdoc.

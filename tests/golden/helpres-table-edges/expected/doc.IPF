:userdoc.
:docprof toc=123456.

:h1 res=1.A title that is longer than fifty-one characters&per. It ends here&per.

.br
Text&per.

.br

:h1 res=2.Short

.br
Text&per.
.br
:euserdoc.

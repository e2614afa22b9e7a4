:userdoc.
:docprof toc=123456.

:h1 res=1.Bars

:i1 id=i1.bar
:i1.bars


.br
One bar:i1.bar
 and barss:i1.barss
 here&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the :link reftype=hd res=3.target:elink. here&per.

.br

:h1 res=2.



.br
Shown
.br
Text&per.

.br

:h1 res=3.Target

:i1 id=i1.target

.br
:euserdoc.

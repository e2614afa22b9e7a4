:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the :link reftype=hd res=2.target:elink. here&per.

.br

:h1 res=2.Target

:i1 id=i1.target

.br
:euserdoc.

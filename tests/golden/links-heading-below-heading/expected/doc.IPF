:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the :link reftype=hd res=4.target:elink. here&per.

.br

:h1 res=2.




.br

:h1 res=3.Second

.br
Text&per.

.br

:h1 res=4.Target

:i1 id=i1.target

.br
:euserdoc.

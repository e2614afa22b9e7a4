:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the :link reftype=hd res=3.target:elink. here 

.br

:h1 res=2.Second

.br
Text&per.

.br

:h1 res=3.Target

:i1 id=i2.target

.br
:euserdoc.

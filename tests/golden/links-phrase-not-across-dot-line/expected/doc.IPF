:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
One :link reftype=hd res=2.big:elink.

.br

:h1 res=2.Defs

:i1 id=i1.big
:i2 refid=i1.1 Defs

.br
:euserdoc.

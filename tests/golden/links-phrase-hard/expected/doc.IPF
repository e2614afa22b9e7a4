:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
A :link reftype=hd res=2.big file:elink. here&per.
:p.
A :link reftype=hd res=2.big, file:elink. there&per.
:p.
A :link reftype=hd res=2.big:elink. day&per.
:p.
One :link reftype=hd res=2.big:elink.
.br
file split&per.

.br

:h1 res=2.Defs

:i1 id=i1.big
:i2 refid=i1.file

.br
:euserdoc.

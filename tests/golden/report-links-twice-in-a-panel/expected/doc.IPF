:userdoc.
:docprof toc=123456.

:h1 res=1.Tools

:i1 id=i1.tool


.br
A tool&per.

.br

:h1 res=2.P2

.br
A :link reftype=hd res=1.tool:elink.&per.
:p.
A :link reftype=hd res=1.tool:elink.&per.
:p.
Some :link reftype=hd res=1.tools:elink.&per.

.br

:h1 res=3.P3

.br
A :link reftype=hd res=1.tool:elink.&per.
.br
:euserdoc.

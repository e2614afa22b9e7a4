:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the :link reftype=hd refid=h12 database='other.inf'.manual:elink. and the :link reftype=hd refid=h3 database='other.inf'.tutorial:elink.&per.
.br
:euserdoc.

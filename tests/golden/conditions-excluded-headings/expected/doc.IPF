:userdoc.
:docprof toc=123456.

:h1 res=1.Guide

.br
See the :link reftype=hd res=2.gear:elink.&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Gear :elink.
.br
:link reftype=hd res=3.Tail :elink.
.br



.br

:h2 res=2.Gear

.br
Gear text&per.:i1 id=i1.gear


.br

:h2 res=3.Tail

.br
See the :link reftype=hd res=2.gear:elink.&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.
:title.Q&A: Tips

:h1 res=1.Start

.br
Text
:link refid=fn1 reftype=fn.see&colon.:elink.
here&per.:i1 id=i1.R&D
:i1 id=i2.a:b
:i1 id=i3.Anna&amp.Berg
:i1 id=i4.A&B:C
:i1.note: here

.br
:fn id=fn1.:p.
note
:efn.
:euserdoc.

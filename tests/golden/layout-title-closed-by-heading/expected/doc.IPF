:userdoc.
:docprof toc=123456.

:h1 res=1 group=4 x=left y=top width=100% height=30%.Frame


:link reftype=hd res=2 vpx=left vpy=bottom vpcx=40% vpcy=70% auto dependent.

.br
Subtopics&colon.
.br
:link reftype=hd res=2.Inner :elink.
.br



.br

:h2 res=2 group=5 x=left y=bottom width=40% height=70%.Inner


:link reftype=hd res=3 vpx=right vpy=bottom vpcx=60% vpcy=70% auto dependent.

.br
Subtopics&colon.
.br
:link reftype=hd res=3 vpx=right vpy=bottom vpcx=60% vpcy=70%.Leaf :elink.
.br



.br

:h3 res=3 group=6.Leaf

.br
Text&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Plain :elink.
.br
:link reftype=hd res=3.Small :elink.
.br



.br

:h2 res=2.Plain

.br
Text&per.

.br

:h2 res=3 group=10 x=left y=top width=100% height=5%.Small
:link reftype=hd res=4 vpx=right vpy=bottom vpcx=100% vpcy=95% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=4 vpx=right vpy=bottom vpcx=100% vpcy=95%.Tiny :elink.
.br



.br

:h3 res=4 group=11.Tiny

.br
Text&per.
.br
:euserdoc.

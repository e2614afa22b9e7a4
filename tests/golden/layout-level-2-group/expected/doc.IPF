:userdoc.
:docprof toc=123456.

:h1 res=1.Top

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Chapter :elink.
.br
:link reftype=hd res=6.After :elink.
.br



.br

:h2 res=2 group=7 x=left y=top width=30% height=100%.Chapter
:link reftype=hd res=3 vpx=right vpy=bottom vpcx=70% vpcy=100% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=3 vpx=right vpy=bottom vpcx=70% vpcy=100%.Section :elink.
.br
:link reftype=hd res=5 vpx=right vpy=bottom vpcx=70% vpcy=100%.Other :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=6.After :elink.
.br


.br

:h3 res=3 group=8.Section

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=4.Deep :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=5.Other :elink.
.br


.br

:h4 res=4 group=9.Deep

.br
Text&per.

.br

:h3 res=5 group=8.Other

.br
Text&per.

.br

:h2 res=6.After

.br
Text&per.
.br
:euserdoc.

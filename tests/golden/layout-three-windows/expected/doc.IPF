:userdoc.
:docprof toc=123456.

:h1 res=1 group=4 x=left y=top width=100% height=30%.Alpha
:link reftype=hd res=2 vpx=left vpy=bottom vpcx=40% vpcy=70% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Alpha sub :elink.
.br
:link reftype=hd res=4.Alpha side :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=5.Beta :elink.
.br


.br

:h2 res=2 group=5 x=left y=bottom width=40% height=70%.Alpha sub
:link reftype=hd res=3 vpx=right vpy=bottom vpcx=60% vpcy=70% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=3 vpx=right vpy=bottom vpcx=60% vpcy=70%.Alpha deep :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=4.Alpha side :elink.
.br


.br

:h3 res=3 group=6.Alpha deep

.br
Text&per.

.br

:h2 res=4 group=5 x=left y=bottom width=100% height=70%.Alpha side

.br
Text&per.

.br

:h1 res=5 group=16 x=left y=top width=30% height=100%.Beta
:link reftype=hd res=6 vpx=right vpy=top vpcx=70% vpcy=40% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=6.Beta sub :elink.
.br
:link reftype=hd res=8.Beta side :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=9.Gamma :elink.
.br


.br

:h2 res=6 group=17 x=right y=top width=70% height=40%.Beta sub
:link reftype=hd res=7 vpx=right vpy=bottom vpcx=70% vpcy=60% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=7 vpx=right vpy=bottom vpcx=70% vpcy=60%.Beta deep :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=8.Beta side :elink.
.br


.br

:h3 res=7 group=18.Beta deep

.br
Text&per.

.br

:h2 res=8 group=17 x=right y=top width=70% height=100%.Beta side

.br
Text&per.

.br

:h1 res=9 group=28 x=left y=top width=40% height=30%.Gamma
:link reftype=hd res=10 vpx=right vpy=top vpcx=60% vpcy=30% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=10.Gamma sub :elink.
.br
:link reftype=hd res=12.Gamma side :elink.
.br



.br

:h2 res=10 group=29 x=right y=top width=60% height=30%.Gamma sub
:link reftype=hd res=11 vpx=right vpy=bottom vpcx=100% vpcy=70% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=11 vpx=right vpy=bottom vpcx=100% vpcy=70%.Gamma deep :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=12.Gamma side :elink.
.br


.br

:h3 res=11 group=30.Gamma deep

.br
Text&per.

.br

:h2 res=12 group=29 x=right y=top width=60% height=30%.Gamma side

.br
Text&per.
.br
:euserdoc.

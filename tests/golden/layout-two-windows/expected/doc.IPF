:userdoc.
:docprof toc=123456.

:h1 res=1 group=4 x=left y=top width=30% height=100%.Left
:link reftype=hd res=2 vpx=right vpy=bottom vpcx=70% vpcy=100% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2 vpx=right vpy=bottom vpcx=70% vpcy=100%.Right :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=3.Top :elink.
.br


.br

:h2 res=2 group=5.Right

.br
Text&per.

.br

:h1 res=3 group=10 x=left y=top width=100% height=25%.Top
:link reftype=hd res=4 vpx=right vpy=bottom vpcx=100% vpcy=75% auto dependent.

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=4 vpx=right vpy=bottom vpcx=100% vpcy=75%.Bottom :elink.
.br



.br

:h2 res=4 group=11.Bottom

.br
Text&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Intro

.br
Some text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Part A :elink.
.br
:link reftype=hd res=3.Part B :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=4.End :elink.
.br


.br

:h2 res=2.Part A

.br
Text A&per.

.br

:h2 res=3.Part B

.br
Text B&per.

.br

:h1 res=4.End

.br
Last&per.
.br
:euserdoc.

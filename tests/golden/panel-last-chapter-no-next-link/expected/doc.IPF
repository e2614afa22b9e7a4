:userdoc.
:docprof toc=123456.

:h1 res=1.First

.br
Text one&per.

.br

:h1 res=2.Last

.br
Text two&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=3.Sub :elink.
.br



.br

:h2 res=3.Sub

.br
Text three&per.
.br
:euserdoc.

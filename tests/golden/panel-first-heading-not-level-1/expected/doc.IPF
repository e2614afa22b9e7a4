:userdoc.
:docprof toc=123456.

:h2 res=1.Start

.br
Text one&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Sub :elink.
.br



.br

:h3 res=2.Sub

.br
Text two&per.
.br
:euserdoc.

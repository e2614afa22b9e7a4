:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Middle :elink.
.br



.br

:h2 res=2.Middle

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=3.Q&amp.A :elink.
.br



.br

:h3 res=3.Q&amp.A
:i1 id=i1.Q&amp.A

.br
:font facename=default size=0x0.:color fc=default bc=default.
Q&amp.A
.br

.br
Text&per.
.br
:euserdoc.

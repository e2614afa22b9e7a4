:userdoc.
:docprof toc=123456.

:h1 res=1.Top

.br
Text one&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Deep :elink.
.br



.br

:h3 res=2.Deep

.br
Text two&per.
.br
:euserdoc.

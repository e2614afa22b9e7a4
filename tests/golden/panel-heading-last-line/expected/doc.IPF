:userdoc.
:docprof toc=123456.

:h1 res=1.Alpha

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.:elink.
.br



.br

:h2 res=2.
.br
:euserdoc.

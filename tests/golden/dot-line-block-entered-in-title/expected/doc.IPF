:userdoc.
:docprof toc=123456.

:h1 res=1.Top



.br
Text one&per.

.br

:h1 res=2.Next



.br
Subtopics&colon.
.br
:link reftype=hd res=3.Sub :elink.
.br



.br

:h2 res=3.Sub
:lines.

Row one:elines.

.br
Last&per.
.br
:euserdoc.

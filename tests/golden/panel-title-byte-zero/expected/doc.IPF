:userdoc.
:docprof toc=123456.

:h1 res=1.Top

.br
Text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.ZeroByte :elink.
.br



.br

:h2 res=2.ZeroByte

.br
Text&per.
.br
:euserdoc.

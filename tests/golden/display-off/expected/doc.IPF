:userdoc.
:docprof toc=123456.

:h1 res=1.Alpha

.br
:font facename=default size=0x0.:color fc=default bc=default.
Alpha
.br

.br
Text a&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Beta :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=3.Gamma :elink.
.br


.br

:h2 res=2.Beta

.br
Text b&per.

.br

:h1 res=3.Gamma

.br
Text c&per.
.br
:euserdoc.

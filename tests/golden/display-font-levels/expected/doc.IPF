:userdoc.
:docprof toc=123456.

:h1 res=1.Alpha

.br
:font facename=Helv size=10x6.:color fc=default bc=default.
Alpha

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Text a&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Beta :elink.
.br



.br

:h2 res=2.Beta

.br
:font facename=Helv size=10x6.:color fc=default bc=default.
Beta

:font facename=default size=0x0.:color fc=default bc=default.
.br

.br
Text b&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=3.Gamma :elink.
.br



.br

:h3 res=3.Gamma

.br
:font facename=default size=0x0.:color fc=default bc=default.
Gamma
.br

.br
Text c&per.
.br
:euserdoc.

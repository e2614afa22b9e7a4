:userdoc.
:docprof toc=123456.

:h1 res=1.Guide



.br
:font facename=default size=0x0.:color fc=default bc=default.
Guide
.br

.br
Subtopics&colon.
.br
:link reftype=hd res=2.Step 1&colon. Q&amp.A :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=3.Notes :elink.
.br


.br

:h2 res=2.Step 1&colon. Q&amp.A

.br
:font facename=default size=0x0.:color fc=default bc=default.
Step 1&colon. Q&amp.A
.br

.br
Text&per.

.br

:h1 res=3.Notes

.br
:font facename=default size=0x0.:color fc=default bc=default.
Notes
.br

.br
More&per.
.br
:euserdoc.

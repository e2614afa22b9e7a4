:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Text about :link reftype=hd res=4.sets:elink.&per.

.br

:h1 res=2.Use

.br
One :link reftype=hd res=4.set:elink. here, another set here&per.
:p.
A new paragraph with :link reftype=hd res=4.set:elink. again&per.

.br

:h1 res=3.Set usage

.br
The :link reftype=hd res=4.set:elink. word in panel three&per.

.br

:h1 res=4.Sets

:i1 id=i1.set


.br
This panel&colon. set is not linked here&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Intro :hp2.bold:ehp2.

.br
Text after&per.

.br

:h1 res=2.Top :hp1.it:ehp1.



.br
Subtopics&colon.
.br
:link reftype=hd res=3.Child :elink.
.br



.br

:h2 res=3.Child

.br
Text&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Top

.br
Some text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.The main window :elink.
.br
:link reftype=hd res=3.A tilted view :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=4.End :elink.
.br


.br

:h2 res=2.The :hp2.main:ehp2. window

.br
Text&per.

.br

:h2 res=3.A :hp1.tilted view:ehp1.

.br
Text&per.

.br

:h1 res=4.End

.br
Last&per.
.br
:euserdoc.

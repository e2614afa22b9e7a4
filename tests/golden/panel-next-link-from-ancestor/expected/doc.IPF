:userdoc.
:docprof toc=123456.

:h1 res=1.A

.br
Text a&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.B :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=4.D :elink.
.br


.br

:h2 res=2.B

.br
Text b&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=3.C :elink.
.br

.br
Next&colon.
.br
:link reftype=hd res=4.D :elink.
.br


.br

:h3 res=3.C

.br
Text c&per.

.br

:h1 res=4.D

.br
Text d&per.
.br
:euserdoc.

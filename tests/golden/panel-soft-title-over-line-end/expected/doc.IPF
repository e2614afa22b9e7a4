:userdoc.
:docprof toc=123456.

:h1 res=1.Guide

.br
Intro text&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Getting started  :elink.
.br



.br

:h2 res=2.Getting started

.br
Text here&per.
.br
:euserdoc.

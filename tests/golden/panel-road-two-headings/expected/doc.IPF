:userdoc.
:docprof toc=123456.

:h1 res=1.Setup

.br
Read the notes&per.

.br

:h1 res=2.Notes

.br
More text&per.
.br
:euserdoc.

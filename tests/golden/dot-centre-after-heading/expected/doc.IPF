:userdoc.
:docprof toc=123456.

:h1 res=1.Title


:lines align=center.
Centred text:elines.
.br
Normal text&per.
.br
:euserdoc.

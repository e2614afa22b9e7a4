:userdoc.
:docprof toc=123456.

:p.
Intro line&per.
:lines align=center.
Centred one:elines.
:lines align=center.
Centred two:elines.
:lines align=center.
Centred three:elines.
.br
End line&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Rows

.br
Before&per.:lines.
- one
  * two:elines.

.br
Text&per.
:lines align=center.
- mid:elines.
:ul compact.
:li.
back
:eul.
.br
:euserdoc.

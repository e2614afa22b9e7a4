:userdoc.
:docprof toc=123456.

:h1 res=1.Rows

.br
Before&per.:lines.
Row one
:elines.
:lines align=center.
Middle:elines.:lines.:elines.


.br

:h1 res=2.Next
:lines.

Text&per.
Row two
:elines.
:lines align=center.
Last
:elines.:lines.:elines.
.br
:euserdoc.

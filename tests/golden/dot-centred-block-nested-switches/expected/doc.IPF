:userdoc.
:docprof toc=123456.

:h1 res=1.Centre

.br
Before&per.
:lines align=center.
One

Two
Three:elines.:lines.
Row:elines.

.br
After&per.
:lines align=center.
Four
Five
Six:elines.
.br
End&per.
.br
:euserdoc.

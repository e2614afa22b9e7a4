:userdoc.
:docprof toc=123456.

:h1 res=1.Centre

.br
Before&per.
:lines align=center.
Middle:elines.

.br

:h1 res=2.Next

.br
Text&per.
:lines align=center.
Last
:elines.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Title

.br
Text one
.br
and two&per.
:p.
End&per.
.br
:euserdoc.

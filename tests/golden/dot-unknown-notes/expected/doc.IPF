:userdoc.
:docprof toc=123456.

:p.
Start&per.
.br
End&per.
.br
:euserdoc.

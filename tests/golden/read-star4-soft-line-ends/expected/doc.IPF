:userdoc.
:docprof toc=123456.

:h1 res=1.TitleText oneand two&per.
End&per.

.br
:euserdoc.

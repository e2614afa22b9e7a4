:userdoc.
:docprof toc=123456.

:p.
Hello
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:p.
Version 1&per.2&per.3 costs 4&per.50
.br
a&colon.b c&amp.d e&dot.f end&per.
.br
:euserdoc.

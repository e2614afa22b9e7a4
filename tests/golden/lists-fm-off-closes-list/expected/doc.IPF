:userdoc.
:docprof toc=123456.

:h1 res=1.Block

:ul compact.
:li.
one:eul.
:lines.
line:elines.

.br
After
.br
:euserdoc.

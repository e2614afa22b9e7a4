:userdoc.
:docprof toc=123456.

:h1 res=1.Lists

.br
-two
:ul compact.
:li.
one
more
:eul.
.br
:euserdoc.

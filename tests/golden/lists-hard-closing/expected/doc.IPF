:userdoc.
:docprof toc=123456.

:h1 res=1.Lists

:ul compact.
:li.
one
:li.
two
:eul.

.br
After
:ul compact.
:li.
three
:eul.

Plain
.br
:euserdoc.

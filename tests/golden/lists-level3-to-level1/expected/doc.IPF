:userdoc.
:docprof toc=123456.

:h1 res=1.Lists

:ul compact.
:li.
one
:ul compact.
:li.
two
:ul compact.
:li.
three
:eul.
:eul.
:li.
four
:eul.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Lists

:ul compact.
:li.
one
:li.
two
:ul compact.
:li.
sub
:eul.
:li.
three
:eul.

.br
End
.br
:euserdoc.

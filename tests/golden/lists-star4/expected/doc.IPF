:userdoc.
:docprof toc=123456.

:h1 res=1.Lists

:ul compact.
:li.
one too
:li.
two
:ul compact.
:li.
sub
more
.br
:eul.
:eul.
Back
.br
:euserdoc.

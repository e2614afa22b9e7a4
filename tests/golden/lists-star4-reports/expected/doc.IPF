:userdoc.
:docprof toc=123456.

:h1 res=1.Reports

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
:ul compact.
:ul compact.
:li.
five
.br
:eul.
:eul.
:eul.
six
:ul compact.
:li.
seven
.br
:eul.
 eight
.br
:euserdoc.

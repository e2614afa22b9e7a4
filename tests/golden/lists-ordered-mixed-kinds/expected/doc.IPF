:userdoc.
:docprof toc=123456.

:h1 res=1.Kinds

:ul compact.
:li.
one
:ol compact.
:li.
two
:eol.
:li.
three
:ol compact.
:li.
four
:eol.
:eul.
.br
:euserdoc.

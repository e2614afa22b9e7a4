:userdoc.
:docprof toc=123456.

:h1 res=1.Centre

:ul compact.
:li.
one:eul.

:lines align=center.
mid:elines.
.br
After
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Index

:ul compact.
:li.
an apple here
:li.
two:eul.
:i1 id=i1.apple
:lines.
a pear here:elines.
:i1 id=i2.pear

.br
After
.br
:euserdoc.

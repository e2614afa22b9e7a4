:userdoc.
:docprof toc=123456.

:h1 res=1.Marks

.br
Run install&per.:i1 id=i1.install
 Then set up,:i1.set up
 now&per.
.br
Read notes&per.:i1 id=i3.notes

.br
Keep this:i1 id=i4.this
 one (that)&per.:i1 id=i5.that

.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Rows


:lines.

Row:link refid=fn1 reftype=fn.*:elink.one:elines.


.br

:fn id=fn1.:p.note:efn.
:h1 res=2.Mixed

.br
Flow
:link refid=fn2 reftype=fn.*:elink.
text&per.:lines.
Row:link refid=fn3 reftype=fn.*:elink.two
:elines.
.br
:fn id=fn2.:p.
first
:efn.
:fn id=fn3.:p.second:efn.
:euserdoc.

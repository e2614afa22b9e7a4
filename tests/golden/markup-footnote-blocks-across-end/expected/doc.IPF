:userdoc.
:docprof toc=123456.

:h1 res=1.Notes

.br
Text
:link refid=fn1 reftype=fn.*:elink.
:lines.after:elines.

.br
Flow&per.
:lines align=center.
Mid:link refid=fn2 reftype=fn.*:elink.:elines.tail
.br
Last&per.
.br
Go
:link refid=fn3 reftype=fn.*:elink.
:lines align=center.out:elines.
.br
Done&per.
.br
:fn id=fn1.:p.
first:lines.
row:elines.:efn.:fn id=fn2.:p.note
.br
more
:efn.
:fn id=fn3.:p.
x
:lines align=center.
mid:elines.:efn.
:euserdoc.

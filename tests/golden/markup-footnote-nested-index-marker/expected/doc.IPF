:userdoc.
:docprof toc=123456.

:h1 res=1.Nested

.br
Open
:link refid=fn1 reftype=fn.*:elink.
:i1 id=i1.idx
end&per.
.br
Next line&per.
.br
:fn id=fn1.:p.
one
:link refid=fn2 reftype=fn.*:elink.
three
:efn.
:fn id=fn2.:p.
two idx
:efn.
:euserdoc.

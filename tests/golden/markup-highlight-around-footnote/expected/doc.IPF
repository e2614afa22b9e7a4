:userdoc.
:docprof toc=123456.

:h1 res=1.Phrases

.br
See :hp2.bold
:link refid=fn1 reftype=fn.*:elink.
:ehp2.:hp2.text:ehp2. done&per.
.br
Plain
:link refid=fn2 reftype=fn.*:elink.
end&per.
.br
Mixed
:link refid=fn3 reftype=fn.*:elink.
:hp2.c:ehp2. d&per.
.br
Back :hp2.on
:link refid=fn4 reftype=fn.*:elink.
:ehp2.z&per.
.br
:fn id=fn1.:p.
:hp2.inside:ehp2.
:efn.
:fn id=fn2.:p.
a :hp1.b:ehp1. c
:efn.
:fn id=fn3.:p.
a :hp2.b:ehp2.
:efn.
:fn id=fn4.:p.
:hp2.x:ehp2. y
:efn.
:euserdoc.

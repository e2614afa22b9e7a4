:userdoc.
:docprof toc=123456.

:h1 res=1.Open

.br
Text
:link refid=fn1 reftype=fn.*:elink.


.br

:fn id=fn1.:p.
never closed
:efn.
:h1 res=2.Next

.br
More
:link refid=fn2 reftype=fn.*:elink.
.br
:fn id=fn2.:p.
also open

:efn.
:euserdoc.

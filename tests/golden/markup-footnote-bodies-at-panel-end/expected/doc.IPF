:userdoc.
:docprof toc=123456.

:h1 res=1.First

.br
Text
:link refid=fn1 reftype=fn.*:elink.
middle
:link refid=fn2 reftype=fn.*:elink.
after&per.
:p.
Subtopics&colon.
.br
:link reftype=hd res=2.Second :elink.
.br



.br

:fn id=fn1.:p.
one
:efn.
:fn id=fn2.:p.
two
:efn.
:h2 res=2.Second

.br
Last
:link refid=fn3 reftype=fn.*:elink.
end&per.
.br
:fn id=fn3.:p.
three
:efn.
:euserdoc.

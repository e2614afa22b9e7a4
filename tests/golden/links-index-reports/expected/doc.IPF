:userdoc.
:docprof toc=123456.

:h1 res=1.Start



.br
Text 
:link refid=fn1 reftype=fn.*:elink.
:i1 id=i1.apple
more&per.

.br

:fn id=fn1.:p.
note apple here
:efn.
:h1 res=2.Title marked

.br
Text&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.First



.br


.br

:h2 res=2.Second

.br
   :i1 id=i1.second

.br
:euserdoc.

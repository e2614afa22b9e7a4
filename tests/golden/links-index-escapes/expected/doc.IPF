:userdoc.
:docprof toc=123456.

:h1 res=1.Escapes

.br
A Q&amp.A:i1 id=i1.Q&amp.A
 list and R&amp.D plan:i1 id=i2.R&amp.D
:i2 refid=i2.plan
 here&per.:i1.Q&A
:i2 refid=i2.budget

.br
:euserdoc.

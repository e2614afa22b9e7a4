:userdoc.
:docprof toc=123456.

:h1 res=1.Setup

.br
Read the :link reftype=hd res=2.notes:elink.&per.

.br

:h1 res=2.Notes

:i1 id=i1.notes

.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See :link reftype=hd res=2.notes:elink.index:i1 id=i1.index
 here&per.

.br

:h1 res=2.Notes

:i1 id=i2.notes
:i1.index

.br
:euserdoc.

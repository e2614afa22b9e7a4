:userdoc.
:docprof toc=123456.

:h1 res=1.Files

:i1 id=i1.file
:i1 id=i2.link
:i1 id=i3.datei


.br
Defined here&per.

.br

:h1 res=2.Uses

.br
:link reftype=hd res=1.file:elink.
:p.
:link reftype=hd res=1.File:elink.
:p.
:link reftype=hd res=1.files:elink.
:p.
FILE
:p.
filed
:p.
:link reftype=hd res=1.links:elink.
:p.
dateien
.br
:euserdoc.

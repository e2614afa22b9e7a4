:userdoc.
:docprof toc=123456.

:h1 res=1.Dateien

:i1 id=i1.datei


.br
Defined here&per.

.br

:h1 res=2.Uses

.br
:link reftype=hd res=1.Datei:elink.
:p.
:link reftype=hd res=1.dateien:elink.
:p.
dateis
.br
:euserdoc.

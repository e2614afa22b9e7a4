:userdoc.
:docprof toc=123456.
:title.Guide: A&B v1.0
:title.
:ctrldef.
:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.
:ectrldef.

:p.
Text&per.
.br
:euserdoc.

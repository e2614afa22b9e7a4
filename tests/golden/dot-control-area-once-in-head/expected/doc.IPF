:userdoc.
:docprof toc=123456.
:title.Guide
:ctrldef.
:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.
:ectrldef.

:h1 res=1.Start

.br
Text&per.:ctrldef.
:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.
:ectrldef.

.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:p.
Intro text&per.
.br
More intro&per.:title.Guide

:h1 res=1.Start

.br
Text&per.:title.Late
:ctrldef.
:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.
:ectrldef.
:title.Hidden
:ctrldef.
:ctrl ctrlid=new1 controls='ESC SEARCH PRINT INDEX CONTENTS BACK FORWARD' coverpage.
:ectrldef.

.br
End&per.
.br
:euserdoc.

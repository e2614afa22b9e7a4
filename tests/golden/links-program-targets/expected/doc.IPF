:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Run the :link reftype=launch object='edit.exe' data=' '.editor:elink. or the :link reftype=launch object='view.exe' data='/r notes.txt'.viewer:elink.&per.

.br

:h1 res=2.Tools



.br
Text&per.
.br
:euserdoc.

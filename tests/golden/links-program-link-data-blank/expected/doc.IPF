:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Open the :link reftype=launch object='edit.exe' data=' '.editor:elink. or the :link reftype=launch object='tool.cmd' data=' '.tool:elink. here&per.

.br

:h1 res=2.Tools



.br
Text&per.
.br
:euserdoc.

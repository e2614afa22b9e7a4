:userdoc.
:docprof toc=123456.

:h1 res=1.Introduction

.br
Open the :link reftype=hd res=2.files:elink., then see the :link reftype=hd res=3.file system:elink. and the :link reftype=hd refid=h12 database='other.inf'.manual:elink.&per. Start the :link reftype=launch object='e.exe' data='guide.txt'.editor:elink.&per.

.br

:h1 res=2.Files

:i1 id=i1.file


.br
A file holds data&per. The :link reftype=launch object='e.exe' data='guide.txt'.editor:elink. opens it&per.

.br

:h1 res=3.Saving

:i2 refid=i1.system
:i1.View menu


.br
Save a :link reftype=hd res=2.file:elink. with the :link reftype=launch object='e.exe' data='guide.txt'.editor:elink.&per.

.br

:h1 res=4.Menus

.br
Nothing links here&per.
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Index

.br
One apple:i1 id=i1.apple
, a second apple:i1.apple
 and apples:i1.apples
&per.
.br
A pear tree:i1.pear tree
 a plum jam:i1 id=i3.plum
:i2 refid=i3.jam
 and plum cake:i2 refid=i3.cake
&per.
.br
Names Grace Hopper:i1.Hopper, Grace
 here&per.:i1.Lovelace, Ada
:i1 id=i10.Turing
:i2 refid=i10.Alan
:i2 refid=i10.machine

.br
:euserdoc.

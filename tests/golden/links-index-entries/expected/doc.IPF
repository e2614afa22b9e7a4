:userdoc.
:docprof toc=123456.

:h1 res=1.Index

.br
One apple,:i1 id=i1.apple
 a second apple:i1.apple
 and apples&per.:i1.apples

.br
A pear tree:i1.pear tree
 a plum jam:i1 id=i3.plum
:i2 refid=i3.jam
 and plum cake&per.:i2 refid=i3.cake

.br
Names Grace Hopper:i1.Hopper, Grace
 here&per.:i1.Lovelace, Ada
:i1 id=i10.Turing
:i2 refid=i10.Alan
:i2 refid=i10.machine

.br
:euserdoc.

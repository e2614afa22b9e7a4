:userdoc.
:docprof toc=123456.

:h1 res=1.Index

.br
Text here&per.:i1 id=i1.gear
:i2 refid=i1.wheel
:i1 id=i6.Turing
:i2 refid=i6.Joan

.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
A ^:link reftype=hd res=2.caret:elink. and #hash here
.br
Now marked:i1 id=i1.marked
 here&per.
.br
After #hash here

.br

:h1 res=2.Defs

:i1 id=i2.caret

.br
:euserdoc.

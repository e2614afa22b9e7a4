:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
Text with :link reftype=hd res=2.set:elink.&per.
:ul compact.
:li.
a :link reftype=hd res=2.set:elink. item
:li.
another :link reftype=hd res=2.set:elink. item
:ul compact.
:li.
a sub set item
continued set line
:eul.
:eul.

.br
After set&per.

.br

:h1 res=2.Sets

:i1 id=i1.set

.br
:euserdoc.

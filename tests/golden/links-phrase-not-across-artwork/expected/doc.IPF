:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the empty
:artwork runin name='note.BMP'.
:link reftype=hd res=2.button:elink. here&per.
.br
See the empty 
:artwork runin name='note.BMP'.
button again&per.
.br
Then the empty
:link refid=fn1 reftype=fn.*:elink.
there&per.
.br
Count one two
:artwork runin name='note.BMP'.
three four&per.
.br
Now the :link reftype=hd res=2.empty#button:elink. links&per.

.br

:fn id=fn1.:p.
button
:efn.
:h1 res=2.Target

.br
Text&per.:i1.empty button
:i1 id=i2.button
:i1.one two three

.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.Start

.br
See the :link reftype=hd res=3.empty button:elink.
:artwork runin name='note.BMP'.
here&per.

.br

:h1 res=2.Second

.br
See the :link reftype=hd res=3.empty button:elink.
:link refid=fn1 reftype=fn.*:elink.
here&per.

.br

:fn id=fn1.:p.
x
:efn.
:h1 res=3.Target

.br
Text&per.:i1.empty button

.br
:euserdoc.

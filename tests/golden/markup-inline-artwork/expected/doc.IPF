:userdoc.
:docprof toc=123456.

:h1 res=1.Art

.br
See 
:artwork runin name='logo.BMP'.
here and 
:artwork runin name='pic.gif'.
 two
.br
Now # plain
.br
:euserdoc.

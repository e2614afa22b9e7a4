:userdoc.
:docprof toc=123456.

:p.
One 
:artwork runin name='star.BMP'.
two&per.
.br
Three # four&per.
.br
Go 
:artwork runin name='x.BMP'.
&per.
.br
:euserdoc.

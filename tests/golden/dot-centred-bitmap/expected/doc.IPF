:userdoc.
:docprof toc=123456.

:p.
Before&per.
.br
Still before&per.
.br

:artwork align=center name='logo.BMP'.

.br

:artwork align=center name='pic.gif'.

.br
After&per.
.br
:euserdoc.

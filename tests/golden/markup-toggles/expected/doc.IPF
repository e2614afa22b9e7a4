:userdoc.
:docprof toc=123456.

:h1 res=1.Toggles

.br
See :hp2.bold:ehp2. now
.br
:hp3.both:ehp3.:hp2. bold:ehp2. x
.br
:hp4.warm:ehp4.:color fc=default bc=default. x
.br
Go 
:font facename=Helv size=8x5.:color fc=default bc=default.
small
:font facename=default size=0x0.:color fc=default bc=default.
end
:font size=0x0 facename=default.:color fc=red bc=default.

.br
:hp4.warm:ehp4.:color fc=red bc=default. x
.br
:euserdoc.

:userdoc.
:docprof toc=123456.

:h1 res=1.One

.br
Text one&per.

.br

:h1 res=2.Two

.br
Text two&per.

.br

:h1 res=3.Three

.br
Text three&per.

.br

:h1 res=4.Four

.br
Text four&per.

.br

:h1 res=5.Five

.br
Text five&per.

.br

:h1 res=6.Six

.br
Text six&per.

.br

:h1 res=7.Seven

.br
Text seven&per.
.br
:euserdoc.

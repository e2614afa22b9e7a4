:userdoc.
:docprof toc=123456.

:h1 res=1.Margins

.br
Top
:lm margin=4.
.br
Four
:lm margin=1.
.br
Back
.br
  Two
.br
:euserdoc.

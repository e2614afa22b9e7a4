:userdoc.
:docprof toc=123456.

:p.
        A
.br
abcde   B
.br
abcdefgh        C
.br
:euserdoc.

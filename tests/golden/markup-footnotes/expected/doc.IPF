:userdoc.
:docprof toc=123456.

:h1 res=1.Notes

.br
Text
:link refid=fn1 reftype=fn.*:elink.
more
.br
Stray here
.br
Open
:link refid=fn2 reftype=fn.*:elink.
.br
:fn id=fn1.:p.
first
:efn.
:fn id=fn2.:p.
one
:link refid=fn3 reftype=fn.*:elink.
end
.br
Again
:artwork runin name='note.BMP'.
:artlink.
:link refid=fn4 reftype=fn.:eartlink.
done

:efn.
:fn id=fn3.:p.
two
:efn.
:fn id=fn4.:p.
second
:efn.
:euserdoc.

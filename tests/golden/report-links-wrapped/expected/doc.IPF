:userdoc.
:docprof toc=123456.

:h1 res=1.Tools

:i1 id=i1.tool


.br
A tool&per.

.br

:h1 res=2.P2

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=3.P3

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=4.P4

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=5.P5

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=6.P6

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=7.P7

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=8.P8

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=9.P9

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=10.P10

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=11.P11

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=12.P12

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=13.P13

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=14.P14

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=15.P15

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=16.P16

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=17.P17

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=18.P18

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=19.P19

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=20.P20

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=21.P21

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=22.P22

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=23.P23

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=24.P24

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=25.P25

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=26.P26

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=27.P27

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=28.P28

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=29.P29

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=30.P30

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=31.P31

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=32.P32

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=33.P33

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=34.P34

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=35.P35

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=36.P36

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=37.P37

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=38.P38

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=39.P39

.br
A :link reftype=hd res=1.tool:elink.&per.

.br

:h1 res=40.P40

.br
A :link reftype=hd res=1.tool:elink.&per.
.br
:euserdoc.

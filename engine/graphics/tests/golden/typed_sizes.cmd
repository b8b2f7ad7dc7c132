# A line diagram's component index is a column of its table: a typed index
# beyond what a request may take answers -2 when the diagram is built.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
mkgrp g -d d
axis g -ax x -sca abs -min 0 -max 1 -step 3
axis g -ax y -sca abs -min 0 -max 1 -step 3
nplc g -ax x -f d.x
nplc g -ax y -f d.y
ldgr g -n L -co blue
ldgrc g -n L -f d.x -inx 1 -sca abs -min 0 -max 1
ldgrc g -n L -f d.y -inx 2147483646 -sca abs -min 0 -max 1

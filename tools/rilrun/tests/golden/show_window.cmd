## show and draw ask the host for a picture: rilrun with a display opens the
## engine's own window of the graphic, without one it prints what was asked.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
setdata -f d.v -len 4 -t float -vals 0=1 1=2 2=3 3=4;
mkgrp g -d d
axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3
axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3
nplc g -ax x -f d.x
nplc g -ax y -f d.y
ngray g -f d.v -rgb -sca abs -min 1 -max 4
viewp g -dz 100
show g -x 10 -y 20 -w 300 -h 200
## a place or size no window can have: with or without a display the line
## under the code names the option and the limit
show g -x 10 -y 20 -w 40000 -h 200
show g -x 32768 -y 20 -w 300 -h 200
show g -x -5 -y 20 -w 300 -h 200
draw g
show nosuch
draw
draw nosuch

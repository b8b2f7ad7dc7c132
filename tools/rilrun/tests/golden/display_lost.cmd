## A display that goes away: once the window is shown the server cuts
## rilrun off, and show and draw say that the display is lost and fail;
## the lines after them run as before.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
setdata -f d.v -len 4 -t float -vals 0=1 1=2 2=3 3=4;
mkgrp g -d d
axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3
axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3
nplc g -ax x -f d.x
nplc g -ax y -f d.y
ngray g -f d.v -rgb -sca abs -min 1 -max 4
show g -x 10 -y 20 -w 300 -h 200
save d -o shown.dat
## the display goes away
show g -x 10 -y 20 -w 300 -h 200
draw g
draw
showfz g
echo still running

# PostScript drawings with stub pieces: a data graph of every item kind, the
# same at another origin, multi-line labels, a long curve, a frame of two
# members with titles, and failures.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
setdata -f d.s -len 4 -t string -vals 0=a(1) 1=b\c 2=c 3=d;
selcl -cout cl -clout low -expr 'd.x' < 0.5;
selcl -cout cl -clout high -expr 'd.x' > 0.5;
setdata -f tri.x -len 3 -t float -vals 0=0.1 1=0.3 2=0.2;
setdata -f tri.y -len 3 -t float -vals 0=0.8 1=0.8 2=0.95;
setdata -f tri.z -len 3 -t float -vals 0=0 1=0 2=0;
mkgrp g -d d
axis g -ax x -sca abs -min 0 -max 1 -step 3
axis g -ax y -sca abs -min 0 -max 1 -step 3
nplc g -ax x -f d.x
nplc g -ax y -f d.y
nshape g circle -expr 'd.x' < 0.5;
nshape g hexagon -expr 'd.x' > 0.5;
gcolor g -cl cl.high -co red
freetext g -t note -n t1 -x 0.5 -y 0.9
freepolygon g -d tri -n p -fco blue -bco 128
wrps -n g -o net.eps -t net
wrps -n g -o origin.eps -t net -x0 50 -y0 20
# Record labels in the vector view: a label block of two lines per cell.
reclab g -f d.s -c cl -max 1
en g reclab
wrps -n g -o vec.eps -t vec
# A Gaussian curve has 1000 points: four line blocks sharing their ends.
mkgrp curve -d d
axis curve -ax x -sca abs -min 0 -max 1 -step 3
axis curve -ax y -sca abs -min 0 -max 1 -step 3
nplc curve -ax x -f d.x
nplc curve -ax y -f d.y
saxis curve -ax x -inx 1 -sca abs -min 0 -max 1
setdata -f fz -len 3 -t float -vals 0=2 1=0.5 2=0.1;
func1 curve -f fz -inx 1 -co red
wrps -n curve -o curve.eps
# A frame of two members, each with its title.
mkgrp h -d d
axis h -ax x -sca abs -min 0 -max 1 -step 3
nplc h -ax x -f d.x
mkgf -gf page
addgf -gf page -g g
addgf -gf page -g h
setgfplc -gf page -g h -x0 0.5 -y0 0 -x1 1 -y1 0.5
wrps -n page -o frame.eps -w 400 -h 300 -fh 10
# Nothing written: no such entry (-104), a data frame (0).
wrps -n nosuch -o none.eps
wrps -n d -o none.eps
# A structure without data renders items without shapes only: the picture
# is not empty, so a drawing without items is written, and the answer is 0.
mkgrp bare
wrps -n bare -o bare.eps
# The output cannot be made: the message and -306.
wrps -n g -o no/such/dir.eps -t net

nshape g rectangle
ncolor g -fg black -bg white
nsize g -v 0.100000 -abs
axis g -ax x -f d.x  -sca abs  -min 0.000000 -max 1.000000 -step 3 
axis g -ax y -f d.y  -sca abs  -min 0.000000 -max 1.000000 -step 2 
nplc g -ax x -f d.x
nplc g -ax y -f d.y
hst g -inx 2 -d d.x -co yellow  -sca data 
rlab g -n rl -expr 'd.x' > 0;
freetext g -n ft -x 0.500000 -y 0.250000 -z -100.000000 -fco red -t hello
dis g all
en g fg bg bar hst rngplt ldgr datplc cntr cntrlab gcolor gfill axis saxis ndatplc traj barflat barvert fval rlab reclab glab vecfld 
viewp g -xy 30.000001 -yz 45.000001 -dx 10.000000 -dy -20.000000 -dz 150.000000

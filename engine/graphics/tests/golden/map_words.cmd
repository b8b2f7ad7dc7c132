# A map of 21 neurons (D = 2, layers 0..2), 14 records classified with it, and its u-matrix.
load m.som
setdata -f d.x -len 14 -t float -vals 0=0.1 1=0.9 2=0.1 3=0.9 4=0.5 5=0.3 6=0.6 7=0.05 8=0.95 9=0.45 10=0.2 11=0.8 12=0.7 13=0.3;
setdata -f d.y -len 14 -t float -vals 0=0.1 1=0.1 2=0.9 3=0.9 4=0.5 5=0.6 6=0.3 7=0.95 8=0.05 9=0.55 10=0.2 11=0.3 12=0.8 13=0.7;
setdata -f n.vis -len 21 -t int -vals 0=1 1=1 3=1 4=1 5=1 6=1 8=1 9=1 10=1 11=1 12=1 13=1 14=1 15=1 16=1 17=1 18=1 19=1 20=1;
somcl -s m -d d -cout cl
calcumat -d m_W -s m -umat u
mkgrp g -s m
# layer: -l is needed, 0 .. 30; -min is -2, -1 or 0 .. 30; a layer beyond
# the map's is refused, naming them.
layer g -l 3
layer g -l 2 -min 5
layer g -l 1
layer g
layer g -l -1
layer g -l 31
layer g -l 1000000000
layer g -l 1 -min -3
layer g -l 1 -min 31
layer g -l 2 -min -1
layer g -l 2 -min 1
# axis needs -ax, also to remove one.
axis g
axis g -rm
axis g -ax x -sca abs -min 0 -max 1 -step 3
axis g -ax x -f d.x
axis g -ax x -f d.x -sca vec -min lo -max hi
axis g -ax x -sca abs
# nplc: -ax, and -f unless removing.
nplc g -ax x
nplc g -ax x -rm
nplc g -ax x -f som_x
nplc g -ax z -f som_z
nplc g -ax y -f u.data.d_0_0
nplc g -ax y -f cl
nplc g -ax y -f som_y
# datplc: -n, then -ax and -f unless removing; the axis must be x, y or z.
datplc g -n p -ax x -f d.x -co red -volume 0.01 -shape cross -shape_data +
datplc g -n p -ax y -f d.y
datplc g -n p -ax w -f d.x
datplc g -n p
datplc g -n q -ax x
datplc g -ax x -f d.x
datplc g -n p -rm
# saxis: -ax; removing takes every subgraph's sub-axis of that name.
saxis g -ax x -f d.x -inx 2 -step 4
saxis g -inx 2
saxis g -ax x -rm -inx 5
# ndatplc: -n, then -ax, -f and -c; its points need a sub-axis of the letter.
ndatplc g -n nd -ax x -f d.x -c cl
saxis g -ax x -sca abs -min 0 -max 1
ndatplc g -n nd -ax x -f d.x -c cl
ndatplc g -n nd -ax x -f d.x
ndatplc g -n nd -ax q -f d.x -c cl
ndatplc g -n nd -rm
# topo: at least one token; off unless -on; -c alone switches it off.
topo g
topo g -on
topo g -on -c cl
topo g -c
topo g -on -all
topo g -off
topo g -x
topo g -on -c d
# sons: -on or -off, the last one given; anything else is refused.
sons g
sons g -on anything at all
sons g -up
sons g -off
# traj: -n; -min and -max unless removing; the class data defaults to the structure's.
traj g -n t -c cl -min 10 -max 12 -step 1
traj g -n t -c cl -min 10
traj g -n t -c cl -max 12
traj g -n t -c cl -min 12 -max 10
traj g -n t -rm
traj g -n t -min 10 -max 12
setgcld g -c cl
traj g -n t -min 10 -max 12 -co blue -f d.x -step 2
traj g -n t -min 0 -max 2000000000 -d d
traj g -n t -min 0 -max 5 -c nosuch
traj g -n t -rm
# nconn: -n, and -c unless removing; frames come later.
nconn g -n c
nconn g -n c -c cl -min 0.5
nconn g -n c -c cl -nolab -co cyan -max 0.9
nconn g -n c -c cl -gf frame
nconn g -n c -c cl -tgrp nosuch
nconn g -n c -rm
# cntr: -n, and -f unless removing.
cntr g -n k -f u.data.d_0_0 -v 0.1 -co green -t 2
cntr g -n k
cntr g -n k -f d.x
cntr g -n k -rm
# nvsbl: -expr; one integer per subgraph.
nvsbl g
nvsbl g -expr 'n.vis' = 1;
nvsbl g -expr 'd.x' > 0.5;
nvsbl g -expr 'n.vis' * 0.5; -v
nvsbl g -expr 'n.vis' >= 0;
# nshape: any other token is the shape word, the last one counting.
nshape g
nshape g -expr 'n.vis' = 1;
nshape g circle -expr 'n.vis' = 1;
nshape g circle polygon
nshape g hexagon -expr 'u.data.d_0_0';
nshape g rectangle
# nsize: no option is needed.
nsize g
nsize g -v 0.5 -abs
nsize g -v 0.95
# umat: -umat unless removing.
umat g
umat g -umat u
umat g -umat nosuch
umat g -rm
# ndiam: -f unless removing.
ndiam g
ndiam g -f u.data.d_0_0 -sca som
ndiam g -f n.vis -sca SOM
ndiam g -rm
# ncolor drops the grey levels and ngray the fixed colours.
ncolor g
ncolor g -fg red -bg gray_100 -expr 'n.vis' = 1;
ncolor g -fg notacolour -bg 12
ngray g
ngray g -f u.data.d_0_0 -sca som -rgb
ngray g -f cl
ngray g -f d.x -sca abs -min 0 -max 1
ls

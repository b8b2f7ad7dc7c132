# Every kind of setting on one data graph, written back line by line (updates that fail still keep their settings).
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
setdata -f d.s -len 4 -t string -vals 0=a 1=b 2=c 3=d;
setdata -f p.x -len 3 -t float -vals 0=0.1 1=0.5 2=0.9;
setdata -f p.y -len 3 -t float -vals 0=0.1 1=0.9 2=0.1;
setdata -f p.z -len 3 -t float -vals 0=0 1=0 2=0;
selcl -cout cl -clout low -expr 'd.x' < 0.5;
selcl -cout cl -clout high -expr 'd.x' > 0.5;
mkgrp g -d d
setgcld g -c cl
axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3
axis g -ax y -f d.y -step 5
saxis g -ax x -inx 1 -f d.x -min d.x -max d.y -step 2
nplc g -ax x -f d.x
nplc g -ax y -f d.y
datplc g -n dp -ax z -f d.x -co red -volume 0.5 -shape cube
ndatplc g -n nd -ax y -f d.y -c cl -co blue
layer g -l 0
topo g -on -c cl -all
sons g -on
traj g -n tr -min 0 -max 3 -co green -step 2 -c cl -d d
cntr g -n c1 -f d.x -v 0.5 -co cyan -t 1
nconn g -n nc -c cl -co magenta -min 0.1 -max 0.9 -nolab
nvsbl g -expr 'd.x' > 0;
nshape g circle -expr 'd.x';
nsize g -v 0.2
umat g -umat d.x
ndiam g -f d.x -sca som
ngray g -f d.y -sca vec -min d.x -rgb
ncolor g -fg red -bg gray_7 -expr 'd.x' > 0.5;
bar g -f d.x -sca abs -min 0 -max 1 -co red -expr 'd.x';
rngplt g -n r -f d.x -f d.y -labs -sca abs -min 0 -max 1 -co blue
ldgr g -n L -co blue
ldgrc g -n L -f d.x -inx 0 -sca abs -min 0 -max 1
ldgrcld g -n L -f d.x -c cl -inx 1 -id 2 -rand 5
ldgrv g -f d.y -inx 1 -co brown
gcolor g -cl low -co orange
hst g -d d.x -inx 2 -co yellow -x d.y
vecfld g -n v -d d -co white -fw d.x -fb d.y
pmat g -id 0 -n pm -d d -sca abs -min 0 -max 2 -rgb
func1 g -f d.x -inx 1 -co red
rlab g -n rl -expr 'd.x' > 0;
fval g -f d.x -len 6 -fmt 3
reclab g -f d.s -l 0 -id 1 -max 3 -c cl
freepolygon g -d p -n poly -fco red -bco blue
freetext g -n ft -x 0.5 -y 0.25 -t hello -fco black -bco red
getg g
# A kind word selects its own lines; en and viewp their own; dis nothing; a second kind word is -3.
getg g reclab
getg g pmat
getg g hst
getg g en
getg g viewp
getg g dis
getg g axis bar
getg g
getg nosuch
# A line longer than 2047 characters comes back whole.
rngplt g -n wide -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x -f d.x
getg g rngplt
rngplt g -n wide -rm
# -fout: the lines as a string field; with -dout the frames above it are made first; a full name of 50 characters or more is -211.
getg g viewp -fout vp
getdata vp
getg g en -fout lines -dout out
getdata out
# A field below a frame of frames: the name space refuses the record count of the new field.
getg g en -fout x.y -dout deep
getg g en -fout l -dout ffffffffffffffffffffffffffffffffffffffffffffffff
ls
# src: the sources bound.
getg g src
getg g src -dout ignored
# scales: name, minimum and maximum per scale; with -dout three fields, and nothing made without scales.
getg g scales
getg g scales axis
getg g scales -dout sc
getdata sc
mkgrp u
getg u scales -dout none
ls
# colors: name, fg and bg per setting of the kind; with -dout three string fields.
getg g colors bar
getg g colors traj -dout co
getdata co
getg g colors
getg g colors nplc

# A structure over the range of a field, with three locked triangles.
setdata -f d.x -len 6 -t float -vals 0=0 1=1 2=2.5 3=5 4=7.5 5=10;
mkfz temp -f d.x
ls
viewdata temp.ranges
addfzs temp -fs cold -t 3
addfzs temp -fs mild -t 3
addfzs temp -fs hot -t 3
initfz temp -lock
getdata temp.sets.cold
getdata temp.sets.mild
getdata temp.sets.hot
# Moving the middle peak pushes the left neighbour and shares the feet.
setfzs temp -fs mild -lock -vals 1=2;
getdata temp.sets.cold
getdata temp.sets.mild
getdata temp.sets.hot
# The point nearest to a value: its value, its set and its index. Locked,
# only the peaks count; unlocked, the first of two equally near points.
getfzpnt temp -v 7 -lock
getfzpnt temp -v 7
# One degree field per set, one degree per record.
calcfz temp -f d.x -dout deg
viewdata deg
# Unlocked sets of their own: each over the whole range.
mkfz shapes
addfzs shapes -fs g -t 2
addfzs shapes -fs s -t 8
getdata shapes.sets.s
initfz shapes
getdata shapes.sets.g
getdata shapes.sets.s
setfzs shapes -fs s -vals 0=0.5 7=0.1;
getdata shapes.sets.s
# Refusals: an existing output, a string field, points beyond the type or
# locked in place, sets that are not there, mixed locked types.
calcfz temp -f d.x -dout deg
setdata -f d.s -len 6 -t string -vals 0=a;
calcfz temp -f d.s -dout deg2
setfzs temp -fs mild -vals 3=1;
setfzs temp -fs mild -vals 4294967295=1;
setfzs temp -fs cold -lock -vals 0=1;
setfzs temp -fs none -vals 0=1;
setfzs temp -fs mild -vals 1=3 x;
getdata temp.sets.mild
setfzs shapes -fs s -lock -vals 2=0.5;
getdata shapes.sets.s
addfzs temp -fs warm -t 5
initfz nosuch
getfzpnt shapes -v 0.2 -lock
mkfz empty
getfzpnt empty

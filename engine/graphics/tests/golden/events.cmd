# runevent: a hit test on the picture, then one run of the macro per object found; the macro rec stores its arguments (text, structure, id, j, n) in ev.a<j>.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
mkgrp g -d d
axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3
axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3
nplc g -ax x -f d.x
nplc g -ax y -f d.y
viewp g -dz 100
setimg g
runcmd macros.cmd
# One point: the object under it, j = 1 of n = 1.
runevent g -emac rec tag; 0.75 0.75
getdata ev.a1
rm ev
# A polygon: the objects inside in picture order; a later -emac replaces an earlier one.
runevent g -emac rec other; 0 0 1 0 1 0.6 0 0.6 -emac rec tag;
getdata ev
rm ev
runevent g -emac rec all; 0 0 1 0 1 1 0 1
getdata ev.a4
# A failing run ends the loop: objects 1 and 2 ran, 3 and 4 did not.
runevent g -emac failat2; 0 0 1 0 1 1 0 1
getdata fl
# No object: the hit test's code and no run; missing name, macro, point or y: -3.
runevent g -emac rec x; 0.5 0.5
runevent g -emac rec x; 0 0 0.1 0 0.1 0.1
runevent g -emac rec x;
runevent g 0.5 0.5
runevent g -emac rec x; 0.5
runevent g -emac
runevent
runevent nosuch -emac rec x; 0.5 0.5
# -maymiss: nothing hit answers 0 without a run; a hit runs as before.
runevent g -maymiss -emac rec x; 0.5 0.5
runevent g -maymiss -emac rec x; 0 0 0.1 0 0.1 0.1
runevent g -emac rec miss; 0.75 0.75 -maymiss
getdata ev.a1
runevent nosuch -maymiss -emac rec x; 0.5 0.5

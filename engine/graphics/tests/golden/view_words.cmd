# A data graph over four records at the corners of the inner square; the picture is taken at distance 100 per cent.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
mkgrp g -d d
axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3
axis g -ax y -f d.y -sca abs -min 0 -max 1 -step 3
nplc g -ax x -f d.x
nplc g -ax y -f d.y
viewp g -dz 100
# en and dis: words exact and with case, "all" every bit of masks 0 .. 3, other words ignored.
getg g en
en g barvert pmat BAR nosuch
getg g en
dis g fg bar all
getg g en
en g all
getg g en
en
en nosuch bar
dis nosuch all
# viewp: degrees and per cent in, the defaults scaled too (no -dz stores 0.01).
viewp g -xy 90
getg g viewp
viewp g -xy -.5
viewp g -yz
viewp g -dz 100 -dx -50 -dy 25 -yz 180
getg g viewp
viewp g -dz 100 -bogus
viewp
viewp nosuch -dz 100
viewp g -dz 100
# setimg builds the picture the hit tests read; fndpnt replies the id hit, -530 on empty space; numbers are read without a check.
setimg g
fndpnt g 0.25 0.25
fndpnt g 0.75 0.75
fndpnt g 0.5 0.5
fndpnt g 0.5
fndpnt g 0.75abc 0.25
# fndreg: one int vector of the ids inside the polygon; a lone x is -3, no point -531.
fndreg g 0 0 1 0 1 0.5 0 0.5
fndreg g 0 0 1 0 1 1 0 1
fndreg g 0 0 1
fndreg g
fndreg g 0.4 0.4 0.6 0.4 0.6 0.6
# setimg: a token other than -t is -3 and the picture stays; another type is -502 and the picture is gone; the last -t wins.
setimg g -x
fndpnt g 0.25 0.25
setimg g -t xyz
fndpnt g 0.25 0.25
setimg g -t vec -t net
fndpnt g 0.25 0.25
# rmimg frees the picture.
rmimg g
fndpnt g 0.25 0.25
setimg nosuch
# A structure whose map is missing keeps the net view; a vector structure draws its vector view.
mkgrp u -s nosuch
setimg u
mkgrp v
setimg v
# updgr: kinds or their beginnings; none is -3.
updgr g
updgr g all
updgr g b h
updgr nosuch all
# bgimg: the query replies the image name ("" for none) and still updates.
loadimg nosuch.gif pic
bgimg g
bgimg g -img nosuch
bgimg g -rm
bgimg g -x0 x
bgimg nosuch

# Time warping: the small alignment, a self-alignment, the path's deviation
# from the diagonal and its drawing; then the refusals.
setdata -f sa -vals 0=0 1=1; -len 2 -t float
setdata -f sb -vals 0=0 1=0.5 2=1; -len 3 -t float
timewarp -fa sa -fb sb -pairs P -operations O -stat S
viewdata P
viewdata O
viewdata S
# -stat alone makes only the statistics.
timewarp -fa sa -fb sb -stat S2
viewdata S2
ls
timewarpcorrelation -fa sa -fb sb -pairs P -points 5 -cf dev
viewdata dev
timewarplines -fa sa -fb sb -pairs P -c2 C2 -corr R -cfunc F -border B
viewdata C2
viewdata R
viewdata F
viewdata B
# A series against itself: steps only, no cost, no deviation.
setdata -f s -vals 0=3 1=1 2=4 3=1 4=5 5=9 6=2; -len 7 -t float
timewarp -fa s -fb s -pairs SP -stat SS
viewdata SS
timewarpcorrelation -fa s -fb s -pairs SP -points 3 -cf sdev
viewdata sdev
timewarplines -fa s -fb s -pairs SP -step 2 -conn K
viewdata K
# Curves: unscaled x and y.
setdata -f c1.x -vals 0=0 1=1; -len 2 -t float
setdata -f c1.y -vals 0=0 1=0; -len 2 -t float
setdata -f c2.x -vals 0=0 1=2; -len 2 -t float
setdata -f c2.y -vals 0=0 1=0; -len 2 -t float
timewarp2 -a c1.x -fa c1.y -b c2.x -fb c2.y -stat CS
viewdata CS
# Refused: -fa alone, a one-value series, -step 0, a pairs frame of other
# series, x and y of one curve of different lengths.
timewarp -fa sa
setdata -f one -vals 0=1; -len 1 -t float
timewarp -fa one -fb sb -stat X
timewarplines -fa sa -fb sb -pairs P -step 0 -border X
timewarplines -fa sa -fb sb -pairs SP -border X
timewarpcorrelation -fa sa -fb sb -pairs SP -cf X
timewarp2 -a sa -fa sb -b sb -fb sb -stat X

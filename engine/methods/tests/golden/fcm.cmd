# Two groups of three records.
setdata -f X.a -vals 0=0 1=1 2=0 3=10 4=11 5=10; -len 6 -t float
setdata -f X.b -vals 0=0 1=0 2=1 3=10 4=10 5=11; -len 6 -t int
# A seeded run; with verbose on one line per pass, the count falling.
srand 1
verbose -on
fcm -d X -dout C -cout CL -nclu 2 -fi 2 -eps 0.0001 -imax 20
verbose -off
getdata C
save CL -o fcm_classes.cld
# The count runs out: the last pass prints 1.
srand 1
verbose -on
fcm -d X -dout Short -nclu 2 -fi 1.5 -eps 0 -imax 3
verbose -off
# Fuzzifier 0 runs with m = 1; the defaults are named while warnings are on.
srand 1
warnings -on
fcm -d X -dout C0 -nclu 2 -fi 0
getdata C0
fcm -d X -dout Defaults -nclu 3
# Refused: fuzzifier 1 (the divide-by-zero text only with warnings on),
# missing options, no cluster.
fcm -d X -dout Bad -nclu 2 -fi 1
warnings -off
fcm -d X -dout Bad -nclu 2 -fi 1
fcm -d X -dout Bad
fcm -d X -nclu 2
fcm -nclu 2
fcm -d X -dout Bad -nclu 0
fcm -d Nothing -dout Bad -nclu 2
ls Bad

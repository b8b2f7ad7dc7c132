# Record 3 misses y and takes it from record 0, its nearest on x.
setdata -f d.x -vals 0=1 1=2 2=10 3=1; -len 4 -t int
setdata -f d.y -vals 0=1 1=2 2=10 3=-9999; -len 4 -t float
msd -d d -dout o -cout c -ver -stat
getdata o
echo preserved ${c.preserved[0]} to ${c.preserved[3]}
ls -fr c
# With at most one missing field allowed none is corrected.
msd -d d -dout q -num 1 -ver
# A string field is refused after the output frame is made.
setdata -f s.t -vals 0=a; -len 1 -t string
msd -d s -dout so
ls -fr so
# Correction from class centres: record 1 is in no class.
setdata -f m.v -vals 0=-9999 1=-9999; -len 2 -t int
setdata -f cen.v -vals 0=2.7; -len 1 -t float
selcl -cout k -clout a -expr 'm.v' = -9999;
updcl -cl k.a -id 1
msdbycen -d m -d2 cen -c k -dout r -ver
getdata r

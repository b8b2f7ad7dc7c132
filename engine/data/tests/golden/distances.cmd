# The distance of every record of a to the one record of b, with summaries.
setdata -f a.x -vals 0=0 1=3; -len 2 -t float
setdata -f b.x -vals 0=4; -len 1 -t float
dist -d1 a -d2 b -dout t -dmin lo -davg mean -dmax hi
getdata t
echo min ${lo} mean ${mean} max ${hi}
# Hamming distances of texts on an empty class cannot be averaged.
setdata -f s.w -vals 0=abc 1=abd; -len 2 -t string
selcl -cout c -clout none -expr 's.w' = "zzz";
ls -fr c
dist -d1 s -cl1 c.none -dout h -ham -davg avg
ls -fr h
# Single linkage: record 1 lies in no class.
setdata -f x.x -vals 0=0 1=1 2=10; -len 3 -t float
selcl -cout cl -clout a -expr 'x.x' = 0;
selcl -cout cl -clout b -expr 'x.x' = 10;
cldist -d x -c cl -dout o -dmax m -fmin f
getdata o
getdata m
echo separation ${f}

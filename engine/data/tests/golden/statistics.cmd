# Field statistics as the shell asks for them: the range of every field.
setdata -f d.x -vals 0=1 1=2 2=3; -len 3 -t int
setdata -f d.y -vals 0=10.5 1=-9999 2=30; -len 3 -t float
fldstat -d d -min -max -dout range -md -9999
getdata range
fldquar -d d -fout q.med
getdata q
cmpquar -d1 d -d2 d -dout rank
getdata rank
# Class statistics of every kind, then the set operations on whole class data.
selcl -cout c -clout a -expr 'd.x' % 2 = 1;
selcl -cout c -clout b -expr 'd.x' = 2;
clstat -d d -c c -dout s -all -md -9999
getdata s
clstat -d d -c c -dout s -sum
cldunion -cout u -c1 c -c2 c
echo u.a holds ${u.a[0]} ${u.a[1]} ${u.a[-1]}
echo u.b holds ${u.b[0]} ${u.b[-1]}

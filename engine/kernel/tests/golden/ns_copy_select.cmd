# Copies of data frames and vectors
setdata -f d.a -vals 0=1 1=2 2=3; -len 3 -t int
setdata -f d.s -vals 0=x 2=z; -len 3 -t string
copy d e
getdata e
setdata -f e.a -vals 0=9;
getdata d.a
setdata -f b.q -vals 0=1; -len 1 -t int
copy d b
getdata b
copy d
copy d e f
copy nosuch g
copy -f d.s v
getdata v
copy -f d v
copy -f d.s v
copy -f nosuch w
# Transposition: r new fields of n items
setdata -f t.x -vals 0=1.5 1=2.5 2=3.5; -len 3 -t float
setdata -f t.y -vals 0=4 1=5 2=6; -len 3 -t float
transpose -d t -dout tt
ls -fr tt
getdata tt
transpose -d d.s -dout x
transpose -d t -dout tp -pre row
getdata tp.row2
setdata -f m.i -vals 0=1; -len 1 -t int
setdata -f m.f -vals 0=1; -len 1 -t float
transpose -d m -dout mm
select empty -d
transpose -d empty -dout ee
transpose -d t
transpose -dout t
transpose -d t -dout t2 -bogus 1
transpose -d t -dout t3 -pre
# Selections link the entries themselves
setdata -f d1.a -vals 0=1; -len 2 -t int
setdata -f d1.b -vals 0=2; -len 2 -t int
setdata -f d2.c -vals 0=3; -len 2 -t int
setdata -f d3.e -vals 0=4; -len 5 -t int
select s -d d1 d2
ls -fr s
setdata -f s.a -vals 1=42;
getdata d1.a
select s2 -d d1 d3
ls -fr s2
select f -f d1.a d2.c
getdata f
select n -n d1 v
ls -fr n
select s -x d1
select s

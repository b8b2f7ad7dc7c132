# Range scaling keeps the missing value; deviation scaling then unit-length records.
setdata -f d.x -vals 0=2 1=4 2=6; -len 3 -t int
setdata -f d.y -vals 0=1 1=-9999 2=3; -len 3 -t float
equ -d d -dout e -md -9999
getdata e
prepro -d d -dout z -n -edev -md -9999
getdata z
# A name option without its value is refused; no step makes nothing.
prepro -d d -dout w -e -d2
prepro -d d -dout w
ls w
# Memberships from dissimilarities, scaled to sum 1 per record.
setdata -f g.a -vals 0=0 1=4; -len 2 -t float
setdata -f g.b -vals 0=2 1=4; -len 2 -t float
grpms -d g -dout m -scale1
getdata m
# Location codes of neurons 1 and 2 on one level, and their bits.
setdata -f n.v -vals 0=1 1=2; -len 2 -t int
loccode -f n.v -fout p -l 1
lcode2bin -f p -dout b -bits 4 -grps 4 -wght 0.5
getdata b

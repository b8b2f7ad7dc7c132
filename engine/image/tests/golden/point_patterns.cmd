# Point patterns: the two-point K example, the selection rules, nearest
# neighbours of three points on a line, and random points from a seed.
imcreate -n win -t 2 -d 8 -w 10 -h 10
setdata -f two.x -vals 0=0 1=3; -len 2 -t float
setdata -f two.y -vals 0=0 1=4; -len 2 -t float
impointfieldstat -i win -d two -dout st -fout lam -pnts 7 -K -L -ref
getdata lam
getdata st
# -ref alone makes the frame and adds nothing; -k without -m keeps -K.
impointfieldstat -i win -d two -dout empty -ref
getdata empty
impointfieldstat -i win -d two -dout marks -pnts 2 -K -k
getdata marks
impointfieldstat -i win -d two -pnts -1 -dout neg
setdata -f line.x -vals 0=0 1=1 2=3; -len 3 -t float
setdata -f line.y -vals 0=0 1=0 2=0; -len 3 -t float
setdata -f line.frame -vals 0=0 1=0 2=0; -len 3 -t int
imnearestneighbour -d line -dout nn -k 2 -cumdist -angle
getdata nn
srand 5
imrandpoints -dout rnd -pnts 3 -w 100 -h 50
getdata rnd
imrandpoints -dout rnd -pnts 3

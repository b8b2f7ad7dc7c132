# The series and grid words: smooth's estimates, reduce against classical
# scaling's own coordinates, lattice and unpackpriories.
setdata -f v -vals 0=0 1=1 2=1 3=2; -len 4 -t float
smooth -fin v -dout W -s 3 -t 1 -W 0.6
viewdata W
smooth -fin v -dout H -s 3 -t 0
viewdata H.fx
smooth -fin v -dout G -s 5 -t 2 -V 0.5
viewdata G.fx
smooth -fin v -dout M -s 5 -t 5 -K 2 -V 0.5
viewdata M.fx
setdata -f fives -vals 0=5 1=5 2=5; -len 3 -t float
smooth -fin fives -dout F -s 4 -t 3
viewdata F
# Refused: a grid of 1, method 6, a number that does not read, -V 0 for a Gaussian.
smooth -fin v -dout X -s 1 -t 1
smooth -fin v -dout X -s 3 -t 6
smooth -fin v -dout X -s three -t 1
smooth -fin v -dout X -s 3 -t 2 -V 0
# reduce with classical scaling's saved axes gives its coordinates again (to float rounding).
setdata -f Data.a -vals 0=1 1=2 2=3 3=4 4=5 5=0; -len 6 -t float
setdata -f Data.b -vals 0=2 1=1 2=4 3=3 4=6.5 5=0; -len 6 -t float
setdata -f Data.c -vals 0=0 1=1 2=1 3=3 4=2 5=0; -len 6 -t int
classical -d Data -dout Coords -pcout Axes
viewdata Coords
reduce -d Data -pcin Axes -dout Again
viewdata Again
# An axes frame without its eigenvalue field is refused.
setdata -f Bare.Vx0 -vals 0=1 1=0; -len 2 -t float
setdata -f Bare.Vx1 -vals 0=0 1=1; -len 2 -t float
setdata -f Bare.Vx2 -vals 0=0 1=0; -len 2 -t float
reduce -d Data -pcin Bare -dout X
lattice -dout L -dim 2 -x_points 3 -y_points 2
viewdata L
lattice -dout L3 -dim 3 -x_points 2 -y_points 2 -z_points 2 -z_start 1
viewdata L3
lattice -dout X -dim 4
setdata -f pix.x -vals 0=1 1=5; -len 2 -t int
setdata -f pix.y -vals 0=1 1=0; -len 2 -t int
setdata -f pix.img -vals 0=2 1=1; -len 2 -t float
unpackpriories -d pix -dout U
viewdata U
ls

# Framed matrices: two fields of six values into 2 x 3 matrices, reshaped,
# and back into fields, all in row-major order.
setdata -f F.a -vals 0=1 1=2 2=3 3=4 4=5 5=6; -len 6 -t float
setdata -f F.b -vals 0=10 1=20 2=30 3=40 4=50 5=60; -len 6 -t int
d2m -d F -mout M -dim 2 2 3
print M.a
shape -m M -mout S -dim 2 3 2
print S.a
m2d -dout G -m S
viewdata G
f2m -f F.a -mout V
print V.a
# Shapes that do not fit, and -dim words that are no shape.
d2m -d F -mout N -dim 2 2 2
d2m -d F -mout N -dim 2 -2 -3
d2m -d F -mout N -dim 0
shape -m M -mout N -dim 2 3 3
ls N
# Fields change type in place; float2int truncates toward zero.
setdata -f T.i -vals 0=1 1=-2; -len 2 -t int
setdata -f T.f -vals 0=-1.7 1=2.9; -len 2 -t float
int2float -d T
viewdata T
float2int -d T
viewdata T
float2int -d F.a
# The switches.
verbose
verbose -on
verbose -on
verbose -off
warnings -on
warnings
# One record into a field, and a range of items.
setdata -f R.a -vals 0=1 1=2; -len 2 -t int
setdata -f R.b -vals 0=3 1=4; -len 2 -t int
setdata -f R.e -vals 0=5 1=6; -len 2 -t int
rec2f -d R -dout r -inx 1
viewdata r
rec2f -d R -dout r -inx 2
setdata -f items -vals 0=10 1=11 2=12 3=13 4=14; -len 5 -t int
gps -f items -fout part -start 2 -nof 3
viewdata part
gps -f items -fout part2 -start 2 -nof 4

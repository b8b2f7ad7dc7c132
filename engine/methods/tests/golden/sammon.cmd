# A random start written unchanged: no iteration.
setdata -f X.a -vals 0=0 1=1 2=0 3=5 4=6 5=5; -len 6 -t float
setdata -f X.b -vals 0=0 1=0 2=1 3=5 4=5 5=6; -len 6 -t float
srand 1
sammon -d X -dout Start -imax 0
viewdata Start
# Five steps traced into a file named by the lower-cased word.
srand 1
SAMMON -D X -DOUT Mapped -IMAX 5 -EF TRACE.TXT
viewdata Mapped
# A start configuration of three fields wins over -dim.
setdata -f Y.p -vals 0=0 1=1 2=0 3=4 4=4 5=5; -len 6 -t float
setdata -f Y.q -vals 0=0 1=0 2=1 3=4 4=5 5=4; -len 6 -t float
setdata -f Y.r -vals 0=0 1=1 2=1 3=0 4=1 5=1; -len 6 -t float
sammon -d X -dout Three -dinit Y -dim 2 -imax 2
viewdata Three
# Duplicate records take no part in the error.
setdata -f D.a -vals 0=1 1=1 2=2 3=4; -len 4 -t float
setdata -f D.b -vals 0=1 1=1 2=0 3=3; -len 4 -t float
srand 1
sammon -d D -dout Dup -imax 3
viewdata Dup
# Refused: a negative count, no names, an input that is a field.
sammon -d X -dout Bad -imax -1
sammon
sammon -d X.a -dout Bad
ls Bad

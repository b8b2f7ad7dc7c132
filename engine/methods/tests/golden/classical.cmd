# Options as words in any case and order; the names keep their case.
setdata -f Data.a -vals 0=1 1=2 2=3 3=4 4=5 5=0; -len 6 -t float
setdata -f Data.b -vals 0=2 1=1 2=4 3=3 4=6.5 5=0; -len 6 -t float
setdata -f Data.c -vals 0=0 1=1 2=1 3=3 4=2 5=0; -len 6 -t int
CLASSICAL -PCOUT Axes -D Data -DOUT Coords
viewdata Coords
viewdata Axes
# One axis; more axes than fields are limited to the fields.
classical -d Data -dout One -dim 1
viewdata One
classical -d Data -dout All -dim 9
viewdata All
# Refused: an existing output, a single record, no -dout, a -dim of 0.
classical -d Data -dout Coords
setdata -f Single.a -vals 0=1; -len 1 -t float
classical -d Single -dout Q
classical -d Data
classical -d Data -dout Q -dim 0
classical -d Data.a -dout Q

# Element by element into new fields, then in place into existing ones.
setdata -f x -vals 0=1 1=2; -len 2 -t float
setdata -f y -vals 0=3 1=4; -len 2 -t float
plus x y z
getdata z
setdata -f y -vals 0=0 1=0; -len 2 -t float
plus x y z
getdata z
minus x y d
sqr z q
getdata q
setdata -f n -vals 0=4 1=2.25; -len 2 -t float
sqrt n r
getdata r
div x 4 h
getdata h
Let h h2
getdata h2
setdata -f v -vals 0=1 1=2 2=3; -len 3 -t float
vsum v s
getdata s
setdata -f s5 -vals 0=7 1=7 2=7 3=7 4=7; -len 5 -t float
vsum v s5
getdata s5
# Refused: sizes, a missing word, a missing operand, an int field, a zero divisor.
minus x v w
plus x y
plus x nothing w
setdata -f i -vals 0=1 1=2; -len 2 -t int
let i w
div x 0 w
plus v v s

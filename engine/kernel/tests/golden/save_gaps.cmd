# Missing values written as gaps: the numbers equal to -md become empty
# cells, or NA with -na, which load -md -na reads back as the code;
# strings, and numbers near the code, stay as they are.
setdata -f d.n -vals 0=1 1=-9 2=3; -len 3 -t int
setdata -f d.x -vals 0=-9 1=2.5 2=-8.99; -len 3 -t float
setdata -f d.s -vals 0=a 1=-9 2=c; -len 3 -t string
save d -t text -o empty.txt -md -9
save d -t tab -o na.tab -md -9 -na
save d -t text -o zero.txt -md 0
load empty.txt -n back -md -9 -na
getdata back
load na.tab -n backna -md -9 -na
getdata backna
# Refused: -na without -md, a code that is no whole number, a format
# that has no empty cell
save d -t text -o x.txt -na
save d -t text -o x.txt -md 1.5
save d -o x.dat -md -9
save d -t old -o x.old -md -9

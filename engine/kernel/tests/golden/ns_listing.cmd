# A new directory lists its links
md sub
ls sub
ls -u sub/
cd sub
ls -t -u
# Two int fields of three records: 24 bytes
setdata -f d.a -vals 0=1 1=2 2=3; -len 3 -t int
setdata -f d.b -vals 0=4; -len 3 -t int
ls -d -sz
setdata -f s -vals 0="a b" 1=c; -len 3 -t string
setdata -f w -vals 0=1.5; -len 2 -t float
md inner
setdata -f inner/v -vals 0=7; -len 1 -t int
ls -l
ls -t -sz
ls -d -c -sd
ls -st
ls -stn 10 /
ls -fr d
ls -fr d -f
ls -fr *
ls -fr nosuch
ls -r -p
ls -sd -r
# An empty data frame, class data and a class
select e -d
select c -c
select k -cl
ls -sz -u
# The listing as a string field
ls -fout lines
getdata lines
ls -fout lines
ls -fr nosuch -fout none
ls -d -fout none2 inner
getdata none2
ls sub inner
ls -fout
ls nosuchdir
cd /

# getdata: nothing, a field, a data frame, other usages
getdata nosuch
getdata nodir/nosuch
setdata -f v -vals 0=5; -len 1 -t int
getdata v
setdata -f v -vals 1=5;
setdata -f d.i -vals 0=-3 1=4; -len 2 -t int
setdata -f d.f -vals 0=-1.25 1=.5; -len 2 -t float
setdata -f d.s -vals 0="a b" 1=c"d e"f; -len 2 -t string
getdata d
getdata d.s
getdata /macros
getdata
# viewdata prints one line per item
viewdata d
viewdata d.f
select cl -c
select cl -cl nothing
setdata -f k -vals 0=3 1=1; -len 2 -t int
viewdata v
viewdata /macros
viewdata nosuch
# setdata: creation, pairs, errors
setdata -f w -vals 0=1; -t int
setdata -f w -vals 0=1; -len 1
setdata -f v -vals 0=2.5; -t float -len 1
setdata -f d.f -vals 1 = 7.75 0=2;
getdata d.f
setdata -f d.f -vals x=1;
setdata -f d.f -vals 0 1;
setdata -f d.f -vals 0=;
setdata -f d.f -vals 0=-;
setdata -f d.f -vals 0=1.5x;
setdata -f d.f -vals 0=1e;
setdata -f d.i -vals 0=12abc;
setdata -f d.i -vals 1=3000000000;
setdata -f d.i -vals 1=-2147483649;
setdata -f w32 -vals 0=2147483647 1=-2147483648; -len 2 -t int
getdata w32
setdata -f d.i -vals 0=1; -t bogus
setdata -f d.s -vals 0="open;
setdata -f d.i -vals 0=8 1=9 2=10;
getdata d.i
setdata -f d.i -vals 0=1; -t double
setdata -vals 0=1;
setdata -f d.i
setdata -f d
setdata -f d -vals 0=1;
setdata -f new.sub.x -vals 0=1 2=3; -len 3 -t int
# a failing setdata makes no field (nor its frames) and changes no item
setdata -f nan.x -vals 0=0 1=1 2=nan1; -len 3 -t float
setdata -f d.s -vals 0=z 1="open;
getdata d.s
ls -d -sz
getdata new.sub.x
# len: item counts into int fields
len -n d.s -fout n
getdata n
len -n d -fout n
getdata n
len -n d -fout n -dout stats
getdata stats
len -n d -fout i -dout d
len -n d -fout s -dout d
setdata -f two -vals 0=1; -len 2 -t int
len -n d -fout two
len -n nosuch -fout n
len -n d
len -fout n

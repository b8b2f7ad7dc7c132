# flds2str joins the values of each record
setdata -f d.i -vals 0=1 1=22; -len 3 -t int
setdata -f d.f -vals 0=0.5 1=-2; -len 3 -t float
setdata -f d.s -vals 0=x 1="y z"; -len 3 -t string
flds2str -d d -fout joined
getdata joined
flds2str -d d -fout parts.text -sep ,
getdata parts.text
flds2str -d d -fout joined
flds2str -d d.i -fout j2
select e -d
flds2str -d e -fout j3
flds2str -d d
flds2str -fout j4
# A record text stays under 200 characters: longer values are left out
setdata -f long.a -vals 0=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa; -len 1 -t string
setdata -f long.b -vals 0=bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb; -len 1 -t string
setdata -f long.c -vals 0=cc; -len 1 -t string
flds2str -d long -fout lj -sep -
getdata lj
len -n lj -fout n
# insmacro makes a macro of a string field's lines
md ui
setdata -f /ui/lines -vals 0="echo first" 1="echo second"; -len 2 -t string
insmacro -f /ui/lines
runcmd lines
setdata -f text.lines -vals 0="echo first" 1="echo second"; -len 2 -t string
insmacro -f text.lines -n my.mac
getdata /macros/my_mac
my_mac
insmacro -f text.lines
ls /macros
insmacro -f text.lines
insmacro -f text.lines -n a/b
insmacro -f text.lines/
insmacro -f d.i
insmacro -n x
# A null line runs as an empty line
setdata -f gaps -vals 0="echo one" 2="echo three"; -len 3 -t string
insmacro -f gaps
gaps

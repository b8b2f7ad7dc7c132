# The training words name the option whose value makes no map.
setdata -f d.x -vals 0=0 1=1 2=2 3=3; -len 4 -t float
som -d d -sout m -m -5
som -d d -sout m -l 0
som -d d -sout m -l 99
som -d d -sout m -D 0
som -d d -sout m -t 3
som -d d -sout m -varq 0
som -d d -sout m -stop 9
som -d d -sout m -d
mdsomtr -d d -sout m -m -1
som train -d d -sout m
ls

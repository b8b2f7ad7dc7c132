# Keys 1 1 2 against 1 2 2: one pair per key value with ijoin, every pair with join.
setdata -f a.key -vals 0=1 1=1 2=2; -len 3 -t int
setdata -f a.ra -vals 0=0 1=1 2=2; -len 3 -t int
setdata -f b.key -vals 0=1 1=2 2=2; -len 3 -t int
setdata -f b.rb -vals 0=b0 1=b1 2=b2; -len 3 -t string
select ka -d a
select kb -d b
rm -fr ka ra
rm -fr kb rb
select va -f a.ra
select vb -f b.rb
ijoin -d1 va -d2 vb -k1 ka -k2 kb -dout ij
viewdata ij
join -d1 va -d2 vb -k1 ka -k2 kb -dout j
viewdata j
# A member name in both frames fails at the second insert, after the count.
join -d1 a -d2 b -k1 ka -k2 kb -dout clash
viewdata clash
ijoin -k1 ka -k2 kb -dout empty
ls -fr empty
# -ordered takes the keys as they stand: 2 1 against 1 2 meet once.
setdata -f u.key -vals 0=2 1=1; -len 2 -t int
setdata -f v.key -vals 0=1 1=2; -len 2 -t int
join -d1 u -k1 u -k2 v -dout o1 -ordered
join -d1 u -k1 u -k2 v -dout o2
viewdata o2
# Key frames that do not match.
ijoin -k1 ka -k2 a -dout bad
setdata -f fl.key -vals 0=1.5; -len 1 -t float
join -k1 ka -k2 fl -dout bad

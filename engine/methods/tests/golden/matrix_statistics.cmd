# The statistics words: factorial plans, principal components, the t
# distribution and its quantiles, and regression bands.
plan -fac 3 -full -dout full
getdata full.field_0
getdata full.field_1
getdata full.field_2
plan -fac 5 -dout frac
getdata frac.field_3
getdata frac.field_4
plan -fac 31 -full -dout big
# Two perfectly correlated fields: the second eigenvalue is 0.
setdata -f d.x -vals 0=1 1=2 2=3 3=4 4=5; -len 5 -t int
setdata -f d.y -vals 0=2 1=4 2=6 3=8 4=10; -len 5 -t float
principal -d d -dout scores
getdata eigen.value
getdata scores.f_1
setdata -f c.a -vals 0=3 1=0; -len 2 -t float
setdata -f c.b -vals 0=0 1=9; -len 2 -t float
principal -d d -cov c -dout given -e given_eigen
getdata given_eigen.value
setdata -f c3.a -vals 0=1; -len 1 -t float
principal -d d -cov c3 -dout x -e y
principal -d d -dout scores2
t_func -deg 1 -val 0
getdata conf_level
t_func -deg 10 -val 0 -fout t.ten
getdata t.ten
t_func -deg 5 -val -31 -fout t.low
getdata t.low
t_func -deg 5 -val 100000000000 -fout t.high
getdata t.high
t_func -deg 5 -val -111111
t_func -deg 0.5 -val 1
t_inv -deg 5 -conf 0.975
getdata value
t_inv -deg 5 -conf 0.98 -fout q.interpolated
getdata q.interpolated
t_inv -deg 20 -conf 0.975 -fout q.bisected
getdata q.bisected
t_inv -deg 20 -conf 0.025 -fout q.lower
getdata q.lower
t_inv -deg 5 -conf 1
# A line through eight points, bands at three new points.
setdata -f y -vals 0=3.1 1=4.9 2=7.2 3=8.8 4=11.1 5=13 6=14.8 7=17.2; -len 8 -t float
setdata -f x.a -vals 0=1 1=2 2=3 3=4 4=5 5=6 6=7 7=8; -len 8 -t int
setdata -f new.a -vals 0=0 1=4.5 2=10; -len 3 -t float
conf_bands -f y -d x -d2 new -fout fit.b -dout bands
getdata fit.b
getdata bands.regression
getdata bands.low_conf
getdata bands.up_conf
getdata bands.low_pred
getdata bands.up_pred
conf_bands -f y -d x -d2 new -fout fit.b -dout other
conf_bands -f y -d x -d2 new -conf 1 -fout b1 -dout o1
setdata -f y2 -vals 0=1 1=2; -len 2 -t float
setdata -f x2.a -vals 0=1 1=2; -len 2 -t float
conf_bands -f y2 -d x2 -d2 new -fout b2 -dout o2

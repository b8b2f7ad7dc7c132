# Sequences of records: windows and runs, classes named by their first record
setdata -f seq.v -vals 0=1 1=1.5 2=2 3=2.2 4=3; -len 5 -t float
setdata -f seq.w -vals 0=1 1=1.2 2=2 3=1.9 4=3; -len 5 -t float
clseq -f seq.v -cout windows
save windows -o windows.cld
cutseq -f seq.w -cout runs -step 0.5
save runs -o runs.cld
clseq -f seq -cout bad
cutseq -f seq.w -cout bad -step x
# Paths along the lattice of a built map against direct distances
som build -l 2 -sout lat
setdata -f per.a -vals 0=0 1=0 2=5 3=6 4=1; -len 5 -t float
setdata -f path.s -vals 0=1 1=2 2=4; -len 3 -t int
setdata -f path.t -vals 0=4 1=2 2=-1; -len 3 -t int
somtcmp -s lat -w per -d path -dout cmp -sort
getdata cmp.topo
getdata cmp.dis
# Distances across the borders of the runs, taken as groups of neurons, and inside them
grpumat -s lat -w per -c runs -fout across
getdata across
grpumat -s lat -w per -c runs -fout inside -in
getdata inside
# Covariance over pairwise-present records and EM of the means
load pairs.txt -n pairs
fldcovm -d pairs -dout cov -md -1
getdata cov.x
getdata cov.y
setdata -f start.m -vals 0=0 1=0; -len 2 -t float
emnd -d pairs -covd cov -mf start.m -md -1
getdata start.m
emnd -d pairs -covd cov
# Map training with missing values: the completed data and the table
srand 1
mdsomtr -d pairs -md -1 -l 2 -D 1 -m 4 -donor -sout md -dout done -eout err
save done -t tab -o done.txt
getdata err.mean
mdsomtr train -d pairs
mdsomtr -d pairs -sout md
mdsomtr -h

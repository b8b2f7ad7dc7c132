# Arithmetic sequences: by length, and as long as a frame.
serie -fout s.n -len 4 -start 10 -step -3
viewdata s
serie -d s -len 99 -fout s.m -step 2
viewdata s
serie -len 2 -start 2147483647 -fout s.big
# Random fields repeat after the same seed.
srand 5
gen -U 0 10 -dout u1 -s 3 -dim 2
srand 5
gen -U 0 10 -dout u2 -s 3 -dim 2
viewdata u1
viewdata u2
gen -N 100 4 -dout n1 -s 2
viewdata n1
gen -Z 0 1 -dout z
# Time texts to seconds and back.
load times.txt -n t
time2sec -f t.s -fout t.sec
sec2time -f t.sec -fout t.back
sec2time -f t.sec -fout t.h -sep h
viewdata t
# Replicated records keep large ints and labels.
load small.txt -n d
fnoise -d d -f x -dout o -fout o.off -max 3 -step 1
viewdata o
fnoise -d d -f label -dout p -fout p.off
# Appending: records behind records, then the frame onto itself.
attchdat -dout d -d d
viewdata d
attchdat -dout e -d d
attchdat -dout e -d o
# Histograms.
setdata -f h.v -vals 0=1 1=2 2=3 3=4; -len 4 -t int
fldhisto -dout hist -f h.v -max 2 -bounds -cum
viewdata hist
fldhisto -dout hist -f h.v -max 0
ls hist

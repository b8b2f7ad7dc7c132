# The old format's load makes every field float: an int field comes back
# as it was while a float holds each value (every int up to 2^24, larger
# ones of few digits); one that a float cannot hold is refused, naming it
setdata -f big.a -len 4 -t int -vals 0=16777216 1=-16777216 2=2147483520 3=-7;
save big -t old -o big.old
load big.old -n bigback
getdata bigback
setdata -f big.b -len 4 -t int -vals 0=1 1=2 2=16777217 3=4;
save big -t old -o big2.old
setdata -f max.m -len 1 -t int -vals 0=2147483647;
save max -t old -o max.old
# ril and old hold at most 10000 fields, as their load reads no more; tab
# text, text and row hold more, and load them back
serie -fout s.n -len 10001
transpose -d s -dout wide
save wide -o wide.dat
save wide -t old -o wide.old
save wide -t text -o wide.txt
save wide -t tab -o wide.tab
save wide -t row -o wide.row
runcmd load_wide.cmd
len -n widetext -fout n1
len -n widerow -fout n2
getdata n1
getdata n2
getdata widetext.f10001

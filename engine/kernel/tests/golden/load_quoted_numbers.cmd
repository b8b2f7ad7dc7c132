# Writers that quote every cell print small and large numbers with an
# exponent ("1e-06", "2.5e+20", "9.9999999999999995e-07"): quoted so, a
# number reads as a number, as the quoted "0.5" does.
load python.csv -delim 44
ls -fr python -t
getdata python.small
fldstat -d python -dout pstat -avg
getdata pstat.avg
load printf.csv -delim 44
ls -fr printf -t
getdata printf
# A column of quoted numbers made text by a few cells is told.
load mostly.csv -delim 44
ls -fr mostly -t
# Saved texts come back texts: a number in another form ("007", "1e3")
# stays a text in quotes, one in a writer's form stays a text beside other
# texts, and a field of nothing else is refused, as one of "12" is.
setdata -f own.code -len 4 -t string -vals 0="007" 1="1e3" 2="1e-06" 3="x";
save own -t text -o own.txt
load own.txt -n back
ls -fr back -t
getdata back.code
setdata -f exps.v -len 2 -t string -vals 0="1e-06" 1="2.5e+20";
save exps -t text -o exps.txt

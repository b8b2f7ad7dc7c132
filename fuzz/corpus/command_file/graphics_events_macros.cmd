BeginMacro rec
setdata -f ev.a$4 -len 5 -t string -vals 0=$1 1=$2 2=$3 3=$4 4=$5;
EndMacro
BeginMacro failat2
setdata -f fl.a$3 -len 2 -t int -vals 0=$2 1=$4;
if -expr $3 > 1; -cmd rm nosuch:
EndMacro

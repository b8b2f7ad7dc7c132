# A minimum or maximum of a field without a value (every one missing, or
# none at all) stands at the bound it starts from; fldstat's average and
# spread hold the missing code: a warning names the field and what stands.
setdata -f m.gone -len 3 -t float -vals 0=-9 1=-9 2=-9;
setdata -f m.kept -len 3 -t int -vals 0=-9 1=4 2=7;
fldstat -d m -dout s -md -9 -min -max -avg
getdata s
fldstat -d m -dout s2 -md -9 -max
fldstat -d m -dout s3 -md -9 -sum
fldstat -d m -dout s4 -md -9 -var -dev
getdata s4
fldmin -d m -fout lo -md -9
fldmax -d m -fout hi -md -9
getdata lo

# Letter-position codes of a word table: one record per word, one field per kept column
instext -dout w -text aba Ab7 k;
codetext -f w.word -dout slots
ls -fr slots -f
getdata slots.a1
getdata slots.a2
getdata slots.num1
codetext -f w.word -dout prob -prob
getdata prob.b1
codetext -f w.word -dout rlen -rlen
getdata rlen.a1
# Positions: neighbours in modes 4 and 5, the letter alone in mode 6 (the last mode flag counts)
codetext -f w.word -dout lencod -lencod
ls -fr lencod -f
getdata lencod.a2
codetext -f w.word -dout excod -prob -excod -len 4
ls -fr excod -f
getdata excod.b2
# Three parts of a word: every column is kept
codetext -f w.word -dout split -split
ls -fr split -f
getdata split.a3
# Columns chosen by the field names of a selection frame, zeros where no word reaches
setdata -f sel.a1 -vals 0=0; -len 1 -t float
setdata -f sel.k3 -vals 0=0; -len 1 -t float
codetext -f w.word -dout chosen -din sel -poscod
ls -fr chosen -f
getdata chosen.a1
getdata chosen.k3
setdata -f bad.x0a -vals 0=0; -len 1 -t float
codetext -f w.word -dout none -din bad
codetext -f w -dout none
codetext -f w.word -dout slots
# Initials of each record's largest weights
setdata -f m.a1 -vals 0=0.5 1=0; -len 2 -t float
setdata -f m.b1 -vals 0=0.03 1=0.2; -len 2 -t float
setdata -f m.c1 -vals 0=0.9 1=0.01; -len 2 -t float
weight2str -d m -fout names.s
getdata names.s
weight2str -d w -fout names.t

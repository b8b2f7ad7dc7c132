# A map trained and classified in one line; its layout, grid and U-matrix
load survey.dat
srand 1
somtr -d survey -l 2 -sout map -cout cl -top
somlayer -s map -fout lay
getdata lay
somindex -s map -dout idx
getdata idx.0
somgrid -s map -sca lin -min 0 -max 1 -dim 1 -fout g
getdata g
calcumat -d map_W -s map -umat u
getdata u.dminmax.min
getdata u.data.d_0_0
smhsom -s map -d map_W -dout smooth -max 2
getdata smooth.age_w
# Words that need a map in training
somstep -s map
edit -s map -edout e
impute -s map -icout i
somcl -s map -d survey
# A stepwise map imputes on its last layer, then finishes; "-clonly" stays
srand 2
som -d survey -l 3 -md -999 -stop 2 -sout step -icout imp -class
impute -s step -icout now -clonly
getdata now.node_id
impute -s step -icout again -wE
somcont -s step
getdata imp.node_id
impute -s step -icout late
ls

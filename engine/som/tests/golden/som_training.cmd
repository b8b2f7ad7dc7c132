# The usage text; nothing is made
som -h
load survey.dat
# A two-layer map with training curves, repeatable after srand
srand 1
som -d survey -l 2 -sout map -tc
getdata map_W.age_w
getdata map_tinfo.epoch
# The map name is taken now; option errors come before any entry
som -d survey -l 2 -sout map
som -d survey -l 0 -sout other
som -d survey -bogus
som train -d survey -sout other
# Missing values of the code -999 are left out; a stepwise map keeps its tree
som -d survey -md -999 -l 3 -stop 2 -sout step
ls

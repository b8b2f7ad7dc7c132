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
# A map of small values is saved with each weight as the shortest text that
# reads back as the same float (six decimals saved them all as 0.000000)
setdata -f tiny.a -vals 0=0.0000001 1=0.0000003 2=0.0000002 3=0.0000004; -len 4 -t float
setdata -f tiny.b -vals 0=0.0000005 1=0.0000001 2=0.0000004 3=0.0000002; -len 4 -t float
srand 1
som -d tiny -l 2 -sout tm
save tm -o tm.som

# Layer 1 of a map of dimension 2: its four weight rows and its lattice
# grid, centred and scaled to the spread of the weights (2).
load map.som
psl -s map -l 1 -wout W -dout G
viewdata W
viewdata G
psl -s map -l 3 -dout G3
# A frame's records into the rows of layer 1's neurons of a new target.
setdata -f S.a -vals 0=1 1=2 2=3 3=4; -len 4 -t float
ssl -s map -sset S -sout T -l 1
viewdata T
ssl -s map -sset S -sout T2 -l 0

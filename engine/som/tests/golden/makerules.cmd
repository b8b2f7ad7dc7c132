# Two separated groups: an exact rule for each class
load d.dat
load c.cld
load alike.cld
load beyond.cld
load twin.cld
makerules -d d -c c -fout rules
viewdata rules
# Twin classes: ln 2 for the first (at most two texts), 1000 for the second
makerules -d d -c twin -fout twin_rules -mass 100
viewdata twin_rules
# An empty and a one-record class
makerules -d d -c alike -fout alike_rules -mass 100
viewdata alike_rules
makerules -d d -c alike -fout fuzzy_rules -mass 50 -var 2 -comb 1 -fuzzy
viewdata fuzzy_rules
# Option errors, unfit input, an existing output; the next run starts clean
makerules -d d -c c -fout x -mass 101
makerules -d d -c c -fout x -var -1
makerules -d d -c c -fout x -comb
makerules -d d -c c
makerules -d c -c c -fout x
makerules -d d -c beyond -fout x
makerules -d d -c c -fout rules
makerules -d d -c c -fout again
viewdata again

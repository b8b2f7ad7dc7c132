# First keys a b b, second keys b a: pairs (0, 1) and (2, 0).
setdata -f f.k -vals 0=a 1=b 2=b 3=z; -len 4 -t string
setdata -f s.k -vals 0=b 1=a; -len 2 -t string
joinind -k1 f -k2 s -cout pairs
viewdata pairs
joinind -k1 f -k2 s -cout first -first
viewdata first
joinind -k1 f -k2 s -cout full -full
viewdata full
joinind -k1 f -k2 s -cout pairs

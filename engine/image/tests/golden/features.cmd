# Co-occurrence of a grey image (its rows are bands: vertical pairs differ) and its texture features.
loadimg rows.gif
cnvimg -in rows -out grey -gray
comatrix -in grey -out C -dy 1
visualcom -in C -out view
idim -in view -out vsize
getdata vsize
energy -in C -out e
entropy -in C -out h
mmax -in C -out mx
contrast -in C -out c
idm -in C -out i -kappa 1
correlation -in C -out r
getdata e
getdata h
getdata mx
getdata c
getdata i
getdata r
comatrix -in rows -out D
comatrix -in grey -out C
# Features of a small frame: a diagonal, then an empty matrix.
matrix M.real [0.5 0; 0 0.5]
entropy -in M -out mh
contrast -in M -out mc
correlation -in M -out mr
getdata mh
getdata mc
getdata mr
matrix Z.real [0 0; 0 0]
mmax -in Z -out zm
getdata zm
matrix W.real [1 2 3; 4 5 6]
correlation -in W -out wr
energy -in rows -out x
# Spectrum profiles and bins.
matrix P [1 2 3 4; 3 4 5 6; 9 9 9 9; 9 9 9 9]
freqstat -in P -out p0
freqstat -in P -out p2 -both
freqvar -in P -out pv
matrix O [1 1 1 1; 1 1 1 1; 1 1 1 1; 1 1 1 1]
freqvec -in O -out radial
getdata p0
getdata p2
getdata pv
getdata radial
matrix N [1 2 3 4; 5 6 7 8]
freqstat -in N -out bad -both
correlation -in W -out wr
# Vectors: chunk sums, the first item cleared, a threshold.
splitvec -in pv -out sv -len 2x
getdata sv
splitvec -in pv -out sv0 -len 0
splitvec -in pv -out sv0 -len 99999999999999
setdata -f h6 -vals 0=0 1=5 2=9 3=9 4=2 5=0; -len 6 -t int
thresval -in h6 -out t
getdata t
setdata -f k -vals 0=5 1=6 2=7; -len 3 -t int
stripfirst -f k
getdata k
# Regions per grey level of flower.gif.
loadimg flower.gif
grayhst -in flower -out g
print g
# Bright pixels.
pixeldata -in grey -gray 200 -dout bright
getdata bright
pixeldata -in flower -dout bad

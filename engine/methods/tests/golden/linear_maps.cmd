# Covariance: row i of the covariance in a field named like input field i.
setdata -f F.a -vals 0=1 1=2 2=3; -len 3 -t float
setdata -f F.b -vals 0=2 1=4 2=6; -len 3 -t int
covar -d F -dout C
viewdata C
# Eigenvectors of a square symmetric frame, strongest first; -e adds "eigens".
setdata -f S.a -vals 0=2 1=1; -len 2 -t float
setdata -f S.b -vals 0=1 1=2; -len 2 -t float
pca -d S -dout P -e
viewdata P
pca -d S -dout P1 -dim 1
viewdata P1
pca -d S -dout P5 -e -dim 5
viewdata P5
pca -d F -dout PF
# Each record times the matrix whose rows are the multiplier's records.
setdata -f X.a -vals 0=1 1=3; -len 2 -t float
setdata -f X.b -vals 0=2 1=4; -len 2 -t float
setdata -f M.u -vals 0=1 1=1; -len 2 -t float
setdata -f M.v -vals 0=0 1=1; -len 2 -t float
maplin -d X -dout R -m M
viewdata R
# The multiplier transposed (three fields for two) is refused.
setdata -f T.u -vals 0=1 1=1; -len 2 -t float
setdata -f T.v -vals 0=1 1=1; -len 2 -t float
setdata -f T.w -vals 0=1 1=1; -len 2 -t float
maplin -d X -dout RT -m T
maplin -d X -dout RT
# Whitening: unit variances, the first output on the larger variance.
setdata -f W.small -vals 0=0 1=0 2=0 3=0 4=1 5=-1 6=1 7=-1; -len 8 -t float
setdata -f W.large -vals 0=2 1=-2 2=2 3=-2 4=0 5=0 6=0 7=0; -len 8 -t float
whitening -d W -dout WO
viewdata WO
# A constant field has no inverse square root: refused, nothing made.
setdata -f K.a -vals 0=1 1=2 2=3; -len 3 -t float
setdata -f K.k -vals 0=5 1=5 2=5; -len 3 -t float
whitening -d K -dout KO
ls KO

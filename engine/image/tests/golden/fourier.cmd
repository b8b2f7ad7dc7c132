# Fourier words: spectra of an image and of matrices, the size strings and the refusals.
loadimg rows.gif
cnvimg -in rows -out grey -gray
convmatrix -in grey -out G
fft2 -in G -out GT -spec
fft2 -in G -out GC -nulls 1 -re -spec
# A 2 x 3 spectrum is padded to 2 x 4; the inverse gives it back.
matrix S.real [1 2 3; 4 5 6]
fft2 -in S -out T
print T.real
print T.imag
fft2 -in T -out B -inv -re
print B.real
visualfft -in T -out v -width 0 -height 0 -scale
idim -in v -out vsize
print vsize.width
print vsize.height
# The 1-D transform: unscaled forward, 5 values padded to 8.
matrix V.real [1 2 3 4 5]
fft -d V -dout X -spec
print X.real
print X.spec
fft -d X -dout Y -inv
print Y.real
# A delta convolved with itself: 1/16 at the start, the transform sizes.
matrix D.real [1 0 0 0; 0 0 0 0; 0 0 0 0; 0 0 0 0]
conv -in1 D -in2 D -out C
print C.real
matrix Q [1 2 3 4; 5 6 7 8; 9 10 11 12; 13 14 15 16]
shiftspec -in Q -out sh
print sh
matrix M [1 2; 3 6]
balance -in M -out bal
print bal
# Refusals.
fft2 -in S -out T
matrix L.spec [1 2; 3 4]
fft2 -in L -out Y2
# Neither "real" nor "spec": the same refusal, no size to take.
matrix A.angle [1 2; 3 4]
fft2 -in A -out Y2
matrix W.spec [1 2 3; 4 5 6; 7 8 9]
matrix W.real [1 2; 3 4]
fft2 -in W -out Y2
conv -in1 D -in2 W -out C2
visualfft -in T -out v2 -width -5 -height 0
visualfft -in T -out v2 -width 5 -height 0
visualfft -in L -out v2 -width 0 -height 0
fft -d S -dout X2
fft -d L -dout X2
shiftspec -in S.real -out sh2
balance -in V.real -out bal2

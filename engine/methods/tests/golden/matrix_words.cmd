# The matrix and statistics words: frames into matrices and back, the
# element-wise words and products, LU, inverse, SVD and pseudo-inverse.
setdata -f f.i -vals 0=1 1=2; -len 2 -t int
setdata -f f.x -vals 0=0.5 1=1.5; -len 2 -t float
data2mat -d f -mout m
print m
mat2data -m m -dout g
getdata g.field_0
getdata g.field_1
# Matrices from "matrix" and from a file of ints work in every word.
matrix a [1, 2, 3; 4, 5, 6]
matrix b [0.5, 0.25, 1; -1, 0, 2]
loadm -in counts.txt -out counts
m+m -m1 a -m2 b -mout sum
print sum
m-m -m1 a -m2 b -mout diff
print diff
trans -m a -mout at
print at
mxm -m1 counts -m2 a -mout prod
print prod
mxnum -m a -mout twice -num 2
print twice
mxnum -m counts -mout half -num -0.5
print half
savem -in at -out at.txt
# LU after Crout, without pivoting.
matrix l [4, 3; 6, 3]
lu -m l -l res.l -u res.u -fout res.det
print res.l
print res.u
getdata res.det
matrix z [0, 1; 1, 0]
lu -m z
inverse -m l -mout li
print li
matrix p [10000, 0, 0; 0, 10000, 0; 0, 0, 0.0000001]
inverse -m p -mout pi
# Singular values in descending order, columns swapped with them.
matrix s [3, 0; 0, 4]
svd -m s
print U_matrix
print W_matrix
print V_matrix
svd -m s
# One row is a 1-D matrix, read as a column; its transpose is 1 x 3.
matrix r [1, 2, 2]
svd -m r -u rs.u -w rs.w -v rs.v
print rs.w
trans -m r -mout r13
svd -m r13 -u rt.u -w rt.w -v rt.v
print rt.u
print rt.w
pinv -m at -mout atp
print atp
# Refusals.
SVD -m s
mxm -m1 a -m2 a -mout x
mxnum -m a -mout x -num .5
mxnum -m a -mout x -num 1e-
trans -m a -out x
lu -m a
inverse -m nothing -mout x
data2mat -d a -mout x
t_func -deg 5
principal -d f -dout scores
getdata eigen.value
principal -d f -dout scores

# Filters, thresholds, Fourier transforms and co-occurrence of im images,
# from the command line: levels are read back through imhistogram and
# single pixels on the 32-bit scale.
imcreate -n g -t 2 -d 8 -w 4 -h 4
# Levels 50 on the diagonal, 150 beside it, 255 elsewhere.
imputpixel -n g -x 0 -y 0 -v 838860800
imputpixel -n g -x 1 -y 1 -v 838860800
imputpixel -n g -x 2 -y 2 -v 838860800
imputpixel -n g -x 1 -y 0 -v 2516582400
imputpixel -n g -x 2 -y 1 -v 2516582400
imputpixel -n g -x 0 -y 2 -v 2516582400
# Median and mean of a window holding levels both below and above 128.
imfilter -src g -dest med -s 1
imgetpixel -n med -x 1 -y 1 -v m
print m
imfilter -src g -dest mean -o 0 -s 1
imgetpixel -n mean -x 1 -y 1 -v a
print a
imfilter -src g -dest bad -s -1
# Thresholds: the field is made before the method's needs are checked.
imfindthreshold -src g -m minerror -fout t1
print t1
imfindthreshold -src g -m median -fout t2
print t2
imfindthreshold -m percent -fout t3
print t3
imfindthreshold -m absolut -p 8388607 -fout t4
print t4
imthreshold -src g -dest b
imhistogram -src b -fout hb -bits 1
print hb
# Edges: a Laplacian and a gradient.
imedge -src g -dest lap -o g1
imgetpixel -n lap -x 1 -y 1 -v l
print l
imedge -src g -dest x -o z
# A mask of three ones centred on its middle (imcreate fills all ones,
# which as float bits is not a number, so every element is set).
imcreate -n box -t 3 -d 32 -w 3 -h 1
imputpixel -n box -x 0 -v 1
imputpixel -n box -x 1 -v 1
imputpixel -n box -x 2 -v 1
imconvolution -src g -dest conv -mask box -px 1
imgetpixel -n conv -x 0 -y 0 -v c
print c
# Fourier transform of a 3 x 2 corner, padded to 4 x 2 at the bottom right,
# there and back, and its picture.
imcrop -src g -dest small -x2 2 -y2 1
imfft -src small -dest freq -padding 0
imsize -n freq -fout ss
print ss
imfft -src freq -dest back -mode -1
imgetpixel -n back -x 0 -y 0 -v r0
imgetpixel -n back -x 1 -y 0 -v r1
print r0
print r1
imvisualizefft -src freq -dest view
imgetpixel -n view -x 0 -y 0 -v v
print v
# Co-occurrence and its features.
imcooccurence -src g -dest co -dx 1
imcofeatures -src co -dout tex -ene -max
print tex.energy
print tex.mmax
imcofeatures -src g -dout tex2

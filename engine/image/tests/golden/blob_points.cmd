# Blob points and features: extreme points of a small scene, then centres,
# counting-frame codes and features of blobs listed by hand, and refusals.
imcreate -n pic -t 2 -d 8 -w 8 -h 8
imputpixel -n pic -x 3 -y 3 -v 0
imputpixel -n pic -x 4 -y 3 -v 0
# Two dark pixels side by side: both bottom points, the right one kept.
imtopbottompoints -i pic -dout tb
getdata tb
# No top points: zero records do not fit the frame's one.
imtopbottompoints -i pic -dout tb -t
imtopbottompoints -i pic -dout tops -t
getdata tops
# Blob c0 = (0,0) (2,0); c1 = (3,4); c2 has no member; c3 = (5,40) (95,40).
setdata -f pix.x -vals 0=0 1=2 2=3 3=5 4=95; -len 5 -t int
setdata -f pix.y -vals 0=0 1=0 2=4 3=40 4=40; -len 5 -t int
addcld -c bl
addcl -c bl -cl c0
updcl -cl bl.c0 -id 0 -new
updcl -cl bl.c0 -id 1 -new
addcl -c bl -cl c1
updcl -cl bl.c1 -id 2 -new
addcl -c bl -cl c2
addcl -c bl -cl c3
updcl -cl bl.c3 -id 3 -new
updcl -cl bl.c3 -id 4 -new
imcreate -n field -t 2 -d 8 -w 100 -h 80
immasspoints -i field -c bl -d pix -dout pts
imgundersen -i field -c bl -d pix -dout pts
getdata pts
imgundersen -i field -c bl -d pix -dout other -m 2
imcreate -n mask -t 1 -d 1 -w 8 -h 8
immarks -i pic -bwi mask -c bl -d pix -dout feat -card -mass
getdata feat
# A class naming record 9 of five: nothing is added.
addcld -c far
addcl -c far -cl c0
updcl -cl far.c0 -id 9 -new
immarks -i pic -bwi mask -c far -d pix -dout bad
immasspoints -i pic -c far -d pix -dout bad
getdata bad
immasspoints -i pic -c pix -d pix -dout bad
# The usual chain: imsegment's blobs (clear pixels of a binary image) into
# centres, counting-frame codes and features. Blob 0 is the 3 x 3 square at
# 1..3, blob 1 the pair (7,6) (8,6).
imcreate -n cells -t 1 -d 1 -w 10 -h 8
imputpixel -n cells -x 1 -y 1 -v 0
imputpixel -n cells -x 2 -y 1 -v 0
imputpixel -n cells -x 3 -y 1 -v 0
imputpixel -n cells -x 1 -y 2 -v 0
imputpixel -n cells -x 2 -y 2 -v 0
imputpixel -n cells -x 3 -y 2 -v 0
imputpixel -n cells -x 1 -y 3 -v 0
imputpixel -n cells -x 2 -y 3 -v 0
imputpixel -n cells -x 3 -y 3 -v 0
imputpixel -n cells -x 7 -y 6 -v 0
imputpixel -n cells -x 8 -y 6 -v 0
imsegment -src cells -cout blobs -dout px
immasspoints -i cells -c blobs -d px -dout centres
imgundersen -i cells -c blobs -d px -dout centres -v 20
getdata centres
immarks -i cells -bwi cells -c blobs -d px -dout shape -card -border
getdata shape

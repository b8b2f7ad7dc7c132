# Opening, closing and the boundary of a binary image (object pixels read 0,
# background all ones): a 3 x 3 square with a lone dot beside it, and the
# same square with a hole; the element is a centred 3 x 3 square.
imcreate -n box -t 1 -d 1 -w 3 -h 3
imcomplement -A box -dest b3
imcreate -n a -t 1 -d 1 -w 7 -h 7
imputpixel -n a -x 1 -y 1 -v 0
imputpixel -n a -x 2 -y 1 -v 0
imputpixel -n a -x 3 -y 1 -v 0
imputpixel -n a -x 1 -y 2 -v 0
imputpixel -n a -x 3 -y 2 -v 0
imputpixel -n a -x 1 -y 3 -v 0
imputpixel -n a -x 2 -y 3 -v 0
imputpixel -n a -x 3 -y 3 -v 0
imcopy -src a -dest holed
imputpixel -n a -x 2 -y 2 -v 0
imputpixel -n a -x 5 -y 5 -v 0
# Opening drops the dot and keeps the square, corners included.
imopen -A a -B b3 -dest opened -x 1 -y 1
imgetpixel -n opened -x 5 -y 5 -v o55
imgetpixel -n opened -x 1 -y 1 -v o11
imgetpixel -n opened -x 2 -y 2 -v o22
print o55
print o11
print o22
# Closing fills the hole of the holed square.
imgetpixel -n holed -x 2 -y 2 -v h22
imclose -A holed -B b3 -dest closed -x 1 -y 1
imgetpixel -n closed -x 2 -y 2 -v c22
imgetpixel -n closed -x 1 -y 1 -v c11
imgetpixel -n closed -x 5 -y 5 -v c55
print h22
print c22
print c11
print c55
# The boundary: the square's rim and the dot, not the square's inside.
imboudary -A a -B b3 -dest rim -x 1 -y 1
imgetpixel -n rim -x 1 -y 2 -v r12
imgetpixel -n rim -x 2 -y 2 -v r22
imgetpixel -n rim -x 5 -y 5 -v r55
imgetpixel -n rim -x 0 -y 0 -v r00
print r12
print r22
print r55
print r00
# Like imdilate, the three refuse an element that is not binary.
imcreate -n grey -t 2 -d 8 -w 3 -h 3
imopen -A a -B grey -dest none
imclose -A a -B grey -dest none
imboudary -A a -B grey -dest none
# The time index: the leading integer of -v; without one nothing changes.
imputtime -n a -v 42
imgettime -n a -v t1
imputtime -n a -v 7days
imgettime -n a -v t2
imputtime -n a -v soon
imgettime -n a -v t3
print t1
print t2
print t3
imputtime -n nosuch -v 1

# Binary morphology: object pixels read 0, background all ones; imcreate
# makes an all-background image. A dot dilated by a centred 3 x 3 element,
# the element's origin restored, a failing word leaving it restored too.
imcreate -n dot -t 1 -d 1 -w 5 -h 5
imputpixel -n dot -x 2 -y 2 -v 0
imcreate -n box -t 1 -d 1 -w 3 -h 3
imcomplement -A box -dest b3
imdilate -A dot -B b3 -dest sq -x 1 -y 1
imgetpixel -n sq -x 1 -y 1 -v in1
imgetpixel -n sq -x 3 -y 3 -v in2
imgetpixel -n sq -x 4 -y 4 -v out1
print in1
print in2
print out1
# With origin 0 the square's corner sits at the dot: (0, 0) is object.
imdilate -A dot -B b3 -dest corner
imgetpixel -n corner -x 0 -y 0 -v c00
imgetpixel -n corner -x 3 -y 3 -v c33
print c00
print c33
# B of the wrong type fails and leaves no shifted origin behind.
imcreate -n grey -t 2 -d 8 -w 3 -h 3
imdilate -A dot -B grey -dest none -x 1 -y 1
imerode -A sq -B b3 -dest back -x 1 -y 1
imgetpixel -n back -x 2 -y 2 -v e22
imgetpixel -n back -x 1 -y 1 -v e11
print e22
print e11
# An element with one background pixel erodes everything.
imputpixel -n box -x 1 -y 1 -v 0
imcomplement -A box -dest holed
imerode -A sq -B holed -dest gone -x 1 -y 1
imgetpixel -n gone -x 2 -y 2 -v g22
print g22
# Set operations need equal sizes.
imunion -A dot -B b3 -dest u
imdifference -A sq -B dot -dest ring
imgetpixel -n ring -x 2 -y 2 -v r22
imgetpixel -n ring -x 1 -y 2 -v r12
print r22
print r12
# imtranslate refuses an offset beyond the 32-bit range and keeps the old one.
imtranslate -A dot -x 2147483647
imtranslate -A dot -x 2147483647
imtranslate -A dot -x -2147483647
imgetpixel -n dot -x 2 -y 2 -v back22
print back22
imreflect -A grey -x 1
# A seed inside a closed outline fills the inside.
imcreate -n ring5 -t 1 -d 1 -w 5 -h 5
imputpixel -n ring5 -x 1 -y 1 -v 0
imputpixel -n ring5 -x 2 -y 1 -v 0
imputpixel -n ring5 -x 3 -y 1 -v 0
imputpixel -n ring5 -x 1 -y 2 -v 0
imputpixel -n ring5 -x 3 -y 2 -v 0
imputpixel -n ring5 -x 1 -y 3 -v 0
imputpixel -n ring5 -x 2 -y 3 -v 0
imputpixel -n ring5 -x 3 -y 3 -v 0
imregionfill -A ring5 -S dot -B b3 -dest filled -x 1 -y 1
imgetpixel -n filled -x 2 -y 2 -v f22
imgetpixel -n filled -x 1 -y 1 -v f11
print f22
print f11
# Painting on the 24-bit scale: 65536 is level 1 at 8 bits; unpainted pixels keep 255.
imareacoloring -src grey -mask dot -dest painted -color 65536
imgetpixel -n painted -x 2 -y 2 -v p22
imgetpixel -n painted -x 0 -y 0 -v p00
print p22
print p00
imareacoloring -src grey -mask grey -dest nope

# The basic im words: loading and saving GIF files through nested lines,
# pixels on the 32-bit scale, and the traces of failing nested lines.
imload -n fl -f flower.gif -ti 3 -ci 4 -li 5
imsize -n fl -fout size
print size
imgettime -n fl -v t
imgetcolor -n fl -v c
imgetlayer -n fl -v l
print t
print c
print l
ls
imhistogram -src fl -fout h -bits 2
print h
imcrop -src fl -dest part -x1 2 -y1 3 -x2 5 -y2 4
imsave -n part -f part.gif
imsize -n part -fout psize
print psize
# Pixels are exchanged on the 32-bit scale: 1677721600 is level 100 at 8 bits.
imcreate -n g -t 2 -d 8 -w 2 -h 2
imgetpixel -n g -v p255
print p255
imputpixel -n g -x 1 -y 1 -v 1677721600
imputpixel -n g -x 0 -y 1 -v abc
imgetpixel -n g -x 1 -y 1 -v p100
imgetpixel -n g -x 0 -y 1 -v pnone
print p100
print pnone
imcreate -n bad -t 2 -d 8 -h 2
imcreate -n bad -t 2 -d 3 -w 2 -h 2
# A missing file: loadimg reports once, imload passes the report on, no entry stays.
imload -n gone -f missing.gif
ls
# A temporary name that exists: the first nested line fails after "1)".
imcreate -n g_tmp -t 2 -d 8 -w 1 -h 1
imsave -n g -f g.gif

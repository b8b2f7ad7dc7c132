# Records of x, y and a grey value painted into an image, and the image
# back into records.
setdata -f P.x -vals 0=0 1=2; -len 2 -t int
setdata -f P.y -vals 0=0 1=1; -len 2 -t int
setdata -f P.v -vals 0=10 1=20; -len 2 -t int
f2i -d P -iout IMG
i2f -i IMG -dout Q
viewdata Q
# A red background makes an indexed image; its palette begins with red.
f2i -d P -iout RED -bgcol 255 0 0 -verbose
i2f -i RED -dout C -gray
viewdata C
i2f -i RED -dout D -gray -rgb
# A size of 0 is no image; a frame of four fields is no pixel frame.
f2i -d P -iout NONE -xsize 0
setdata -f P.w -vals 0=1 1=1; -len 2 -t int
f2i -d P -iout NONE
i2f -dout E
f2i -iout E

# Region maps, edge maps, lines, extreme points and variogram measures:
# what they print and what they refuse.
loadimg blobs.gif
loadimg small.gif
uad -in small -out dist -val 100
getdata dist
uad -in small -out bad -val 100 -feat 9
setdata -f pairs.value -vals 0=2 1=1; -len 2 -t int
setdata -f pairs.thres -vals 0=100 1=100; -len 2 -t int
tsipix -d pairs -dout pix -in small -feat 1
getdata pix
setdata -f lone.value -vals 0=2; -len 1 -t int
tsipix -d lone -dout pix2 -in small
negative -in small -out neg
log -in blobs -out l -mask 4
grad -in small -out g2 -mask s
grad -in blobs -out g -mask x
grad -in blobs -out g -mask s -thresper 5
hough -in g -out h -r 0
hough -in g -out h -t 1
hough -in g -out h -vdata v -edata e -h 30
edgefr -in blobs -fout ef
getdata ef
edgefr -in small -fout ef2 -d 40
fractald -in blobs -dout fd -pnts 4
getdata fd
fractald -in blobs -dout fd2 -pnts 40
findtb -in small -dout tb -size 1 -neq
getdata tb

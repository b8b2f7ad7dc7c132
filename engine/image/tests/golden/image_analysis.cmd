# Image analysis: the region words and what they print.
loadimg blobs.gif
loadimg small.gif
tolpex
tolpex
getdata tolpex
uasd -in small -out sizes -val 100
getdata sizes
uasd -in small -out sizes -val -1
uasd -in small -out other -val 100
imgfeat -in blobs -out feat -val 100
getdata feat
imgfeat -in blobs -out quantile -val -200
getdata quantile.thres
getdata quantile.quant
imgfeat -in blobs -out minima -val -300
getdata minima.thres
imgfeat -in blobs -out busted -val 5
flocfeat -in blobs -out floc -val -103 -r 60
flocfeat -in blobs -out floc -val 100
flocfeat -in blobs -out floc2 -val 100
getdata floc2
flocfeat -in blobs -out none -val -300
getdata none
flocfeat -in nothing -out x -val 3
hough2 -in blobs -out h -lines 4
log -in blobs -out l -mask
grad -in blobs -out g -tmp
delaunay

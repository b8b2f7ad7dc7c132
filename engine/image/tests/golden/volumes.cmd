# Volumes: slices read by layer index (frame order 2, 0, 1), the histogram
# and thresholds over every voxel, the refusals, and the statistics of two
# points stacked in z.
setdata -f vol.tag -vals 0=0; -len 1 -t int
imcreate -n vol.a -t 2 -d 8 -w 2 -h 2 -li 2
imcreate -n vol.b -t 2 -d 8 -w 2 -h 2 -li 0
imcreate -n vol.c -t 2 -d 8 -w 2 -h 2 -li 1
# A data field among the slices: -3 (the threshold field, made first, keeps 0).
imhistogram3d -src vol -fout bad
imfindthreshold3d -src vol -m otsu -fout bad
getdata bad
rm -fr vol tag
# Twelve voxels: ten at 255, one at 100 and one at 10.
imputpixel -n vol.b -x 0 -y 0 -v 1677721600
imputpixel -n vol.c -x 1 -y 1 -v 167772160
imhistogram3d -src vol -fout h -bits 2
getdata h
imhistogram3d -src vol -fout h0 -bits 0
imfindthreshold3d -src vol -m median -fout tm
imfindthreshold3d -src vol -m absolut -p 40 -fout ta
imfindthreshold3d -src nothing -m max -fout tx
imfindthreshold3d -src vol -m entropy2 -fout te
getdata tm
getdata ta
getdata tx
getdata te
# Layers 0, 1, 3: not a consistent volume; the field stays 0.
imputlayer -n vol.a -v 3
imfindthreshold3d -src vol -m otsu -fout tg
getdata tg
# (0, 0, 0) and (0, 0, 2) in 10 x 10 x 4: K(3) = 266.67, ref_K(3) = 28.27.
setdata -f box.tag -vals 0=0; -len 1 -t int
imcreate -n box.s0 -t 2 -d 8 -w 10 -h 10 -li 0
imcreate -n box.s1 -t 2 -d 8 -w 10 -h 10 -li 1
imcreate -n box.s2 -t 2 -d 8 -w 10 -h 10 -li 2
imcreate -n box.s3 -t 2 -d 8 -w 10 -h 10 -li 3
rm -fr box tag
setdata -f two.x -vals 0=0 1=0; -len 2 -t float
setdata -f two.y -vals 0=0 1=0; -len 2 -t float
setdata -f two.z -vals 0=0 1=2; -len 2 -t float
impointfieldstat3d -i box -d two -dout st -fout lam -pnts 4 -K -L -Lx -ref -pz 2
getdata lam
getdata st
setdata -f short.x -vals 0=0 1=0; -len 2 -t float
setdata -f short.y -vals 0=0 1=0; -len 2 -t float
# No "z" beside "x" and "y": the look-up's error, nothing written.
impointfieldstat3d -i box -d short -dout none

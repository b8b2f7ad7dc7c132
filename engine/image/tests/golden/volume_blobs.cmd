# Volume blobs: a binary volume of three planes given out of layer order,
# its 6-connected blobs, their centres, frame codes and features, refusals,
# and particles of a small grey volume.
imcreate -n p0 -t 1 -d 1 -w 4 -h 3 -li 2
imcreate -n p1 -t 1 -d 1 -w 4 -h 3 -li 0
imcreate -n p2 -t 1 -d 1 -w 4 -h 3 -li 1
# Plane 0 (layer 0): (0,0) and (3,2); plane 1: (0,0), (1,1); plane 2: (1,1).
imputpixel -n p1 -x 0 -y 0 -v 0
imputpixel -n p1 -x 3 -y 2 -v 0
imputpixel -n p2 -x 0 -y 0 -v 0
imputpixel -n p2 -x 1 -y 1 -v 0
imputpixel -n p0 -x 1 -y 1 -v 0
select vol -n p0 p1 p2
# (0,0) stacked in planes 0 and 1: one blob; (1,1) in planes 1 and 2 too;
# (0,0,1) and (1,1,1) touch only at a corner.
imsegment3d -src vol -cout cc -dout pts -blobindex true
getdata pts
viewdata cc
immasspoints3d -i vol -c cc -d pts -dout centres
imgundersen3d -i vol -c cc -d pts -dout centres -m 1 -v 1
getdata centres
immarks3d -i vol -bwi vol -c cc -d pts -dout shape -card -border
getdata shape
# A member at z = 3 of a three-plane volume: nothing is added.
setdata -f far.x -vals 0=0; -len 1 -t int
setdata -f far.y -vals 0=0; -len 1 -t int
setdata -f far.z -vals 0=3; -len 1 -t int
addcld -c fc
addcl -c fc -cl c0
updcl -cl fc.c0 -id 0 -new
immarks3d -i vol -bwi vol -c fc -d far -dout bad -card
getdata bad
# Layers 0, 1, 3 are no consistent volume; a field among the slices is no slice.
imcreate -n q0 -t 1 -d 1 -w 2 -h 2 -li 0
imcreate -n q1 -t 1 -d 1 -w 2 -h 2 -li 1
imcreate -n q3 -t 1 -d 1 -w 2 -h 2 -li 3
select gap -n q0 q1 q3
imsegment3d -src gap -cout gc -dout gd
select mixed -n q0 far.x
imsegment3d -src mixed -cout gc -dout gd
imparticle3d -i mixed -dout gd
# Particles: a 2 x 1 slice of grey 252 and 255 (all bits set) gives three
# particles at (0,0,0); with -intensity one record per voxel.
imcreate -n g0 -t 2 -d 8 -w 2 -h 1
imputpixel -n g0 -x 0 -y 0 -v 4227858432
select grey -n g0
imparticle3d -i grey -dout cloud
getdata cloud
imparticle3d -i grey -dout voxels -intensity
getdata voxels

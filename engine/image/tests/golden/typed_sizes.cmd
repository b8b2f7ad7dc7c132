# imcreate refuses a pixel type the toolbox cannot store (-3) at once,
# however large the image; a point count beyond what a request may take
# answers -2 before the frame is made; so do sizes typed as text (smooth's
# grid points, splitvec's chunks), read from the front of their token.
imcreate -n a -t 0 -d 0 -w 100000 -h 100000
imcreate -n a -t 5 -d 8 -w 100000 -h 100000
imcreate -n a -t 9 -d 32 -w 2 -h 2
imrandpoints -dout rp -pnts 2147483647
setdata -f d.v -vals 0=1 1=2 2=4; -len 3 -t float
smooth -fin d.v -dout sm -s 2147483647 -t 0
splitvec -in d.v -out sv -len 2147483647x
ls

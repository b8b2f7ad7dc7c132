# imcreate refuses a pixel type the toolbox cannot store (-3) at once,
# however large the image; a point count beyond what a request may take
# answers -2 before the frame is made.
imcreate -n a -t 0 -d 0 -w 100000 -h 100000
imcreate -n a -t 5 -d 8 -w 100000 -h 100000
imcreate -n a -t 9 -d 32 -w 2 -h 2
imrandpoints -dout rp -pnts 2147483647
ls

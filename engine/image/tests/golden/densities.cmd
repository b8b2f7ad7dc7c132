# Densities: the box kernel on four axis points, an unknown kernel's
# messages, the do-nothing word, and the pair records of one frame used
# as pattern and targets (no self pairs, the tail left 0).
setdata -f v -vals 0=1; -len 1 -t float
setdata -f p -vals 0=1; -len 1 -t float
imkernel1d -v v -p p -dout box -pins 4 -a 0 -b 3 -k 1 -V 2 -c 100000000000
getdata box
imkernel1d -v v -p p -dout unknown -pins 3 -a 0 -b 2 -k 7
getdata unknown
imkernel1d -v v -p p -dout exp -c 1e11
impnn1d -v v -p p -dout nothing -s 2
imknn1d -v v -p p -dout one -pins 1
setdata -f pts.x -vals 0=0 1=3 2=0; -len 3 -t float
setdata -f pts.y -vals 0=0 1=0 2=4; -len 3 -t float
setdata -f pts.frame -vals 0=0 1=0 2=0; -len 3 -t int
imkernel2d -p pts -t pts -dout pairs -k 3 -V 31.415927
getdata pairs
imkernel2d -p pts -t pts -dout pairs

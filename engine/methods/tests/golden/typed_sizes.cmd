# Layer sizes typed after -net size every array of a network and, for lmbp,
# two square matrices of its weights: beyond what a request may take they
# answer -2 at once, before training, and make nothing.
setdata -f d.a -vals 0=0.1 1=0.4 2=0.8; -len 3 -t float
setdata -f d.b -vals 0=1 1=0 2=1; -len 3 -t float
bp -di d -do d -net 2 2147483647 2 -nout N -em 1
rprop -di d -do d -net 3 1000000000 1000000000 2 -nout N -em 1
lmbp -di d -do d -net 2 100000 2 -nout N -em 1
ls

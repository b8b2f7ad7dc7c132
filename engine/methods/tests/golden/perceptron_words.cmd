# Ten records of two inputs and one target.
setdata -f x.a -vals 0=0 1=0.1 2=0.2 3=0.3 4=0.4 5=0.5 6=0.6 7=0.7 8=0.8 9=0.9; -len 10 -t float
setdata -f x.b -vals 0=0 1=1 2=2 3=0 4=1 5=2 6=0 7=1 8=2 9=0; -len 10 -t float
setdata -f t.y -vals 0=0 1=0 2=1 3=0 4=1 5=1 6=0 7=1 8=1 9=1; -len 10 -t float
srand 1
# bp trains 200 epochs and stores the network frame.
bp -di x -do t -net 2 3 1 -nout net
ls -fr net
viewdata net.Neurons
# The first layer's activations, then the refusals of fbp.
fbp -d x -dout first -nin net -layer 0
ls -fr first
fbp -d x -dout bad -nin net -layer 2
fbp -d x -dout bad -nin nothing
# A first layer that cannot be one-to-one, -continue 0, and a missing -nout.
RPROP -di x -do t -net 2 5 1 -one -nout one -continue 0 -mr
viewdata one.Neurons
bp -di x -do t -net 2 3 1
# The grid network: its texts and the empty "dou2" without a test set.
bp2t -di x -do t -em 1500 -rp
viewdata dou2
# Three searches for the output 0.5 on the stored network.
setdata -f want.y -vals 0=0.5; -len 1 -t float
inputsearch -n net -d want -dout found -p 3 -it 20
viewdata found
inputsearch -n nothing -d want -dout lost
ls -d

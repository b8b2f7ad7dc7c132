# Options of wrps that never reach the graphics engine
wrps -o g.ps -n g -w -1
wrps -n g
wrps -o g.ps
wrps -o g.ps -t net
wrps -o g.ps -n g -x0 1.5
wrps -o g.ps -n g -y0 -2
wrps -o g.ps -n g -h -5
wrps -o g.ps -n g -fh x
wrps -o g.ps -n g -w +5
wrps -o g.ps -n g -bogus 1
wrps -n g -o

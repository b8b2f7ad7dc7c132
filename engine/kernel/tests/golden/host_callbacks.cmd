show plot
show sub/plot -x 1 -x 2 -y 3 -w 40 -h 50 -mac m.cmd -params a b; -hide -t 1 -display 2
show plot -x -1
show plot -x 1.5
show plot -w
show plot -bogus
show plot -mac
show
showfz
showfz fz
draw
draw a b c

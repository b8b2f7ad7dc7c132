# The peer words where no service runs (and so no port is opened).
setdata -f df.i -vals 0=1 1=2; -len 2 -t int
remoteinit
remoteinit -sout st -id 3
getdata st
remoteinit -p 70000
remoteinit -p 12a
remoteinit -p 0 -d df -sout st
getdata st
remoteinit -p 0 -d nothing
remoteend -sout st2
getdata st2
idlist
idlist -d ids
send -d df -sout st3 -idout i -nout n -tout t
getdata st3
getdata i
send -d *
send -a
send -d df -id x1
send -d df -q 1
receive -d * -sout st4 -nout n
getdata st4
getdata n
receiveb -m proc.cmd
sendb -x m -id 0

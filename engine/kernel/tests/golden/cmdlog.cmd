cmdlog -o first.log
echo to the first log
cmdlog -o second.log
echo to the second log
cmdlog -off
echo to no log
cmdlog -o
echo the previous file again
cmdlog -off
cmdlog
cmdlog -x
cmdlog -o no/such/folder/log
echo the console still prints
cmdlog -o second.log
cmdlog -o no/such/folder/log
echo still to the second log
cmdlog -off

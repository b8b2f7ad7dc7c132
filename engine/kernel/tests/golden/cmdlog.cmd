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

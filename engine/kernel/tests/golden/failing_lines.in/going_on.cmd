stop -off
@nosuchword one
if -expr 1; -cmd nosuchword two:
Begin block
echo in the block
@nosuchword three
EndBegin
echo goes on
stop -on

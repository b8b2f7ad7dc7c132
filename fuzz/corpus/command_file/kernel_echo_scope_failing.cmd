echo -off
runcmd inner.cmd
@nosuchword in quiet file
echo after

echo hello   world # not a comment for echo
@echo no echo of this line
echo
runcmd quiet.cmd
echo echo is back
runcmd failing.cmd
@nosuchword

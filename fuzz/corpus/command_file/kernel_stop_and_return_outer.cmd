runcmd halt.cmd
echo outer not reached

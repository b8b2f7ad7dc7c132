runcmd back.cmd
echo outer goes on

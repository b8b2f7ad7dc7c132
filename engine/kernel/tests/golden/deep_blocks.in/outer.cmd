runcmd deep.cmd

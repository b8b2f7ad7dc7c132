echo in b
runcmd c.cmd

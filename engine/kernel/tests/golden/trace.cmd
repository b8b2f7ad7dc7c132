nosuchword
runcmd a.cmd
@runcmd a.cmd

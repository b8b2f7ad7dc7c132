runcmd lenient.cmd
runcmd lenient.cmd

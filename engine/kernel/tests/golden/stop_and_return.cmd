runcmd halt.cmd
runcmd back.cmd
runcmd outer.cmd
runcmd outer2.cmd
stop
return
stop -x

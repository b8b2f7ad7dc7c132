runcmd args.cmd x "a b" third
runcmd args.cmd x
runcmd args.cmd "unbalanced
runcmd

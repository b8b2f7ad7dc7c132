runcmd blocks.cmd
greet there
show_me a b
runcmd again.cmd
runcmd extra_end.cmd
runcmd open_block.cmd

echo in a
runcmd b.cmd
echo a goes on

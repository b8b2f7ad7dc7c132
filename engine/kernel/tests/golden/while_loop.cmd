opsys -fout d.x
while -expr "\${d[-1]}\" != "x a b"; -cmd runcmd step.cmd: -loop echo now \${d[-1]}\:
echo ${d[-1]}
opsys -fout e.x
while -expr "${e[-1]}" != "x a b"; -cmd opsys -fout e.a:
while -expr 0; -cmd echo never:
runcmd halt.cmd
runcmd back.cmd
while -expr 1.5; -cmd echo x:
while -expr 1 +; -cmd echo x:
while -cmd echo x:
while -expr 1;
while -expr 1; -cmd echo x: -other

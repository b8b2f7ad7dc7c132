# Blocks nest as deep as command runs do (256): a file of 300 nested
# BeginMacro blocks is refused with that limit's message, through the
# trace of the file that ran it, and defines none of its macros.
runcmd outer.cmd
echo after
ls /macros

# A failing line of a command file is named by file, line number and text,
# also when it begins with "@"; a macro made from a field by its own lines.
runcmd located.cmd word
later
runcmd going_on.cmd
runcmd outer.cmd
setdata -f text.lines -vals 0="echo by hand" 1=nosuchword; -len 2 -t string
insmacro -f text.lines -n by_hand
by_hand

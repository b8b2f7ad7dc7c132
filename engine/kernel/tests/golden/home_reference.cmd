# $~ is the engine's home (the folder of help.txt) with its "/", whatever
# the working folder; between backslashes it stays as written.
echo home [$~]
echo \$~\ stays
cwd elsewhere
load "$~data/values.txt" -n values
echo ${values.x[-1]}
runcmd $~scripts/uses_home.cmd
load data/values.txt -n relative

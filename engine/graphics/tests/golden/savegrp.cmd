# savegrp writes the lines of getg into a command file; run on a fresh structure of that name, the file restores the settings.
setdata -f d.x -len 4 -t float -vals 0=0.25 1=0.75 2=0.25 3=0.75;
setdata -f d.y -len 4 -t float -vals 0=0.25 1=0.25 2=0.75 3=0.75;
mkgrp g -d d
axis g -ax x -f d.x -sca abs -min 0 -max 1 -step 3
axis g -ax y -f d.y -sca abs -step 2
nplc g -ax x -f d.x
nplc g -ax y -f d.y
hst g -d d.x -inx 2 -co yellow
rlab g -n rl -expr 'd.x' > 0;
freetext g -n ft -x 0.5 -y 0.25 -t hello -fco red
en g barvert
viewp g -xy 30 -yz 45 -dx 10 -dy -20 -dz 150
savegrp g -o saved.cmd
# -o must follow the name; a file that cannot be made is -1.
savegrp g
savegrp g -x saved.cmd
savegrp g -o
savegrp g -o nosuchdir/saved.cmd
savegrp nosuch -o other.cmd
# Remove the structure, make it again and run the file: the settings come back, and so does the file written anew.
rm g
mkgrp g -d d
runcmd saved.cmd
getg g
savegrp g -o again.cmd

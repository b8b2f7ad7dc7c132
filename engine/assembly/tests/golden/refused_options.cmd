# Every word refuses an option it does not know and names it, whatever reads
# its line; nothing is made or changed. Each line below once answered 0 (or
# an error of its own, with the option passed over).
setdata -f pts.x -len 3 -t float -vals 0=0 1=1 2=2;
setdata -f pts.y -len 3 -t float -vals 0=2 1=1 2=0;
setdata -f pts.v -len 3 -t int -vals 0=10 1=20 2=30;
mkgrp g -d pts
# Words that read their own line stopped after what they took.
tolpex -zz 3
textures -zz 3
return -zz
stop -off -zz
matrix m [1, 2; 3, 4] -zz 3
matrix m [1, 2; 3, 4] x
mkfz fz -f pts.x -nn 7
setgdat g -d pts -zz 3
setgcld g -c cl -zz 3
addsg g -zz 3
sons g -on -zz 3
rmimg g -zz 3
fndpnt g 0.5 0.5 -zz 3
savegrp g -o g.cmd -zz 3
mkgf -gf page -zz 3
setgfimg -gf page -zz 3
gproj +rotate -zz
setimg g -t net -zz
# A list of values ran on over what followed it.
d2m -d pts -mout m -dim 2 1 3 -zz 3
shape -m m -mout s -dim 2 3 1 -zz 3
f2i -d pts -iout pic -bgcol 255 255 255 -zz 3
# A stop after an option's value.
photohisto pic -fout h -zz 3
# Names, words and coordinates that run on took it as one of theirs.
showfz fz -zz 3
draw g -zz
select xy -f pts.x pts.y -zz
ls -zz
en g bar -zz
dis g -zz bar
updgr g bar -zz
getg g -zz
nshape g circle -zz
fndreg g 0 0 1 1 -zz 3
runevent g -emac echo; 0.5 0.5 -zz 3
# A table that skipped every token it did not know.
cmdlog -off -zz
# Nothing was made.
ls

# Words compare whole and with case; an upper-case word goes on down the chain.
MKGRP g
mkgrpx g
# mkgrp: both sources are refused and nothing is made.
mkgrp g -s m -d f
mkgrp
ls
# A missing map: its lookup code, and the unbound structure stays.
mkgrp g -s nosuch
ls
mkgrp g -s m
# -s without its value makes a vector structure; a second one of that name is refused.
mkgrp v -s
mkgrp v
# setgdat: the name, then "-d frame"; anything else is refused.
setdata -f f.x -len 3 -t float -vals 0=1 1=2 2=3;
setgdat v -d f
setgdat v -d f anything -at all
setgdat v -d f.x
setgdat v -c f
setgdat v -d
setgdat nosuch -d f
setgcld v -c no_such_class_data
# A data frame gives one subgraph per record; a missing one leaves the structure.
mkgrp dg -d f
mkgrp dn -d nosuch
ls
# gproj: four words applied as read.
gproj
gproj +rotate -sort +sort -rotate
gproj -rotate sideways
# addsg replies the new index; a token after the name is refused.
addsg v
addsg v -anything 7
addsg v
addsg
# setsg and rmsg: -1 counts as missing.
setsg v -inx 0 -rec 5
setsg v -inx -1 -rec 5
setsg v -inx 0
setsg v -inx 0 -rec -1
setsg v -inx -2 -rec 0
setsg v -inx 9 -rec 0
rmsg v -inx 2
rmsg v -inx 3
rmsg v -inx -1
rmsg v
# Integers: digits after an optional "-", within 32 bits.
rmsg v -inx 1x
rmsg v -inx +1
rmsg v -inx 99999999999999999999
rmsg v -inx 2147483648
rmsg v -inx -2147483649
rmsg v -inx 2147483647
# Reals: a digit first; several points pass, the reading stops at the second.
nsize v -v .5
nsize v -v -.5
nsize v -v 1e2
nsize v -v 0.5.9
nsize v -v -0.25
# A name at the line's end counts as not given; a colour needs its value.
axis v -ax
nconn v -n c -c
cntr v -n k -f f.x -co
cntr v -n k -f f.x -v 1 -co red -v 2
# An option word after an option is no value: the option has none.
axis v -ax -f
# Unknown options are refused before anything changes.
nsize v -v 0.5 -big
ncolor v -fg red -x

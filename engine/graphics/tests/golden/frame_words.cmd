# Graphic frames: made, filled, placed and composed by word.
setdata -f d.x -len 2 -t float -vals 0=0.25 1=0.75;
mkgrp a -d d
mkgrp b
mkgrp unbound -s nosuch
# mkgf and setgfimg: -gf and the frame first.
mkgf -gf page
mkgf page
mkgf -gf
mkgf -gf page
mkgf
# addgf: -gf and -g in any order; the structure must exist; a second add changes nothing.
addgf -gf page -g a
addgf -g b -gf page -noname
addgf -gf page -g a -noname
addgf -gf page -g unbound
addgf -gf page -g nosuch
addgf -gf page
addgf -g a
addgf -gf page -g a -bogus
addgf -gf nosuch -g a
addgf -gf a -g a
# setgfplc: a member only; rectangles are stored as given.
setgfplc -gf page -g a -x0 0.5 -y0 0.5
setgfplc -gf page -g b -x0 2 -x1 -1 -name
setgfplc -gf page -g d
setgfplc -gf page -g nosuch
setgfplc -gf page -g a -x0 .5
setgfplc -gf page
setgfplc -gf nosuch -g a
# setgfimg composes the members' pictures; a member whose structure is gone stops it with the lookup's code.
setgfimg -gf page
setgfimg -gf nosuch
setgfimg page
rm b
setgfimg -gf page
# A frame is an entry like others: removed with rm.
rm page
ls

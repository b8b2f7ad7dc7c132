setdata -f d.age -vals 0=30 1=41 2=30; -len 3 -t int
setdata -f d.sex -vals 0=1 1=2 2=1; -len 3 -t int
uniq -d d -cout named
viewdata named
uniq -d d -cout bare -nofld
viewdata bare
uniq -d d -cout numbered -auto
viewdata numbered
uniq -d d -cout named
# Floats are written with three decimals, the point as "_".
setdata -f w.x -vals 0=2.5 1=-0.125 2=2.5; -len 3 -t float
uniq -d w -cout floats
viewdata floats
# A name that would pass 40 characters ends with "_" and the group number.
setdata -f long.longfieldname1 -vals 0=abcdefghij 1=abcdefghij; -len 2 -t string
setdata -f long.f2 -vals 0=xyz 1=xyz; -len 2 -t string
setdata -f long.third -vals 0=1234 1=12345; -len 2 -t string
uniq -d long -cout cut
viewdata cut
uniq -d long -cout cutbare -nofld
viewdata cutbare
md empty
cd empty
setdata -f e.x -vals 0=1; -len 1 -t int
rm -fr e x
uniq -d e -cout c

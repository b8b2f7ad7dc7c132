# One data frame in every format, and loaded back
setdata -f d.id -vals 0=1 1=-20 2=300; -len 3 -t int
setdata -f d.score -vals 0=0.5 1=-1.125 2=1234.5678; -len 3 -t float
setdata -f d.label -vals 0=yes 1=""; -len 3 -t string
save d
save d -t tab -o d.tab
save d -t tab -decimals 2 -o d2.tab
save d -t tab -decimals 15 -o d9.tab
save d -t text -decimals 2 -o d.txt
save d -t row -o d.row
save d -t ril -o d.ril -t
load d.dat -n back
getdata back
load d.tab -n backtab
getdata backtab
load d.txt -n backtext
ls -fr backtext -t
load d.row -n backrow
getdata backrow
# The old format holds numbers only
save d -t old
copy d nums
rm -fr nums label
save nums -t old -o nums.old
load nums.old -n backold
getdata backold
# Default names, vector data, class data
setdata -f a.b.x -vals 0=7; -len 1 -t int
save a.b
load v.vdat
save vec -t tab
load vec.dat -n vec2
ls -fr vec2 -t -u
load c.cld
save groups
# Every float comes back as it was, in every format: small values, the
# ends of the float range, inf, -inf and nan; -decimals cuts each format
load floats.dat
getdata floats
save floats -o floats_ril.dat
save floats -t old -o floats.old
save floats -t row -o floats.row
save floats -t tab -o floats.tab
save floats -t ril -decimals 3 -o floats3.dat
save floats -t row -decimals 2 -o floats2.row
load floats_ril.dat -n fril
load floats.old -n fold
load floats.row -n frow
save fril -t row -o fril.row
save fold -t row -o fold.row
save frow -t row -o frow.row
# A value that is no number of its field's type refuses the load, naming it;
# a float beyond the float range is read as inf with a warning
load wide.dat
load letters.dat
load trailing.old
load words.vdat
load beyond.dat
getdata beyond.f
# A frame of no records: ril, old and row load what save writes; tab text
# of a line of names alone would not load, and the save says so
loadtext one.txt -dout none -astxt 0 -sep 59
save none -o none.dat
load none.dat -n noneril
ls -fr noneril -t -sz
save none -t row -o none.row
load none.row -n nonerow
ls -fr nonerow -t -sz
save none -t text -o none.txt
save none -t text -noheader -o none_nh.txt
save none -t tab -o none.tab
rm -fr none word
rm -fr none punct
save none -t old -o none.old
load none.old -n noneold
ls -fr noneold -t -sz
# Failures
save d -t bogus
save nosuch -t bogus
save nosuch
save d.id
save
save d -o nodir/x.dat
select e -d
save e -o e.dat

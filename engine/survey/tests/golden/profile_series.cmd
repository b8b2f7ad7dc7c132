# Settings read from an ini text held line by line, and small series
# statistics.
load settings.ini -noheader -n ini
getprofileint -d ini -s [FORM] -id Width -o w_form
getdata w_form
getprofileint -d ini -id Width -o w_first
getdata w_first
getprofileint -d ini -id Wid -o w_prefix
getdata w_prefix
getprofileint -d ini -id Debug -o debug
getdata debug
getprofilefloat -d ini -s [FORM] -id Scale -o scale
getdata scale
getprofilestring -d ini -id Title -o title
getdata title
getprofilestring -d ini -id Empty -o nothing
getprofileint -d ini -id Empty -o nothing
getprofileint -d ini -s [NONE] -id Width -o nothing
load series.txt -n s
getfieldtype -d s -i 2 -o type
getdata type
calcsumfunc -f s.a -fout cum -n 0
getdata cum
rowstat -d s -fout avg -statfunc 2
getdata avg
calcsr -f s.b -fout share
getdata share
grad1d -fx s.x -fy s.y -fout slope
getdata slope
grad1d -fx s.b -fy s.x -fout back
grad1d -fx s.a -fy s.y -fout typed
times -dout t
ls -fr t -f
gen -N 0 1 -dout work -s 100000 -dim 4
fldstat -d work -dout workstat -avg -dev
times -dout t2
expr -fout counted -expr 't.elapsed_secs' > 0.0 AND ('t.user_secs' + 't.system_secs') > 0.0;
expr -fout grown -expr 't2.elapsed_secs' > 't.elapsed_secs' AND 't2.user_secs' >= 't.user_secs' AND 't2.system_secs' >= 't.system_secs';
getdata counted
getdata grown
rowstat -d s -fout bad -statfunc 9

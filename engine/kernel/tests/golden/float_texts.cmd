# Floats are shown and substituted as the shortest text that reads back as
# the same float, as the saved files write them; ints as they are
setdata -f t.v -len 8 -t float -vals 0=1.2345679e-07 1=3.1415927 2=16777216 3=-0.0 4=0.1 5=1e20 6=-3.4028235e+38 7=1e-45;
setdata -f u.odd -len 3 -t float -vals 0=inf 1=-inf 2=nan;
setdata -f k.i -len 2 -t int -vals 0=16777217 1=-5;
getdata t.v
viewdata u.odd
getdata k.i
echo ${t.v[-1]} ${u.odd[-1]} ${k.i[0]}
# Every reader of numbers takes the text back: setdata, an expression, an
# option's real, the matrix list
setdata -f t.back -len 8 -t float -vals 0=${t.v[0]} 1=${t.v[1]} 2=${t.v[2]} 3=${t.v[3]} 4=${t.v[4]} 5=${t.v[5]} 6=${t.v[6]} 7=${t.v[7]};
setdata -f u.back -len 3 -t float -vals 0=${u.odd[0]} 1=${u.odd[1]} 2=${u.odd[2]};
getdata t.back
getdata u.back
expr -dout t -fout same -expr 't.back' = 't.v';
getdata t.same
expr -fout e -expr ${t.v[0]} * 2;
getdata e
if -expr ${t.v[0]} > 0 AND ${t.v[5]} = 1e20; -cmd echo read as written:
setdata -f r.lo -len 1 -t float -vals 0=0;
setdata -f r.hi -len 1 -t float -vals 0=1;
equrec -d r -dout rs -min ${t.v[0]} -max ${t.v[1]}
getdata rs
matrix m [${t.v[0]}, ${t.v[6]}; 1e3, -2.5E-3]
savem -in m -out m.mat
# What is no number of a field's type is still refused
setdata -f t.v -vals 0=1e;
setdata -f t.v -vals 0=1e39;
setdata -f t.v -vals 0=+1;
setdata -f t.v -vals 0=infinity;
setdata -f k.i -vals 0=1e3;
expr -fout e2 -expr 1e;
expr -fout e3 -expr 2 * e5;

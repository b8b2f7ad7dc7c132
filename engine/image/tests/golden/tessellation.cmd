# Tessellation, nets and graph frames: what a user chains and sees.
load sites.txt -n s
imvoronoi -d s -dout ve -dout2 vv
getdata vv
getdata ve
imvoronoi -d s -dout tri -t
getdata tri
imvoronoi -d s -dout ve -dout2 other
imnetangleslenghts -v vv -e ve
getdata ve
imnetangleslenghts -v vv -e ve
imbuildnet -v vv -e ve -dout seg -w 6 -h 8
getdata seg
imbuildnet -v vv -e ve -dout seg2 -w x6 -h 8
arclength -vdata vv -edata ve -fout lens -dout lstat
getdata lens
getdata lstat
gr2fr -vdata vv -edata ve -dout pts
load graph_v.txt -n gv
load graph_e.txt -n ge
gr2fr -vdata gv -edata ge -dout pts
getdata pts
arclength -vdata gv -edata ge -fout h -dout hs -val -4

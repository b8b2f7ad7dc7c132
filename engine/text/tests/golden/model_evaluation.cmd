# A map file of three layers (D = 1) with known weights, and 16 records
# near its leaves
load d.dat -n d
load m.som
ls -fr m_W -f
somcl -s m -d d -cout cl
# Ranges, means and variances of the data, the weights and each layer's residuals
viewpd -s m -d d -c cl -dhisto dh -shisto sh -rhisto rh
getdata dh.0
getdata sh.0
getdata rh.2
viewpd -s m -d d -c cl -rhisto rh_only
# The frames are made first: a second run finds them
viewpd -s m -d d -c cl -dhisto dh
# Best bin counts: the data alone with every bin count printed, then the layers
optacc -d d -fout best.data -files
getdata best.data
optacc -s m -c cl -d d -fout best_map
getdata best_map
optacc -s m -c cl -d d -fout best_sep -cbook -acc 4
getdata best_sep
optacc -d d -fout best.none -acc 1
getdata best.none
# Two-part code lengths per level
modelcomp -s m -d d -c cl -dout mc
viewdata mc
modelcomp -s m -d d -c cl -dout mc16 -acc 4 -int
viewdata mc16
# The closest leaves of each record
nclosest -s m -d d -cout nc -dout nd -l 2 -nn 2
viewdata nc
getdata nd.0
nclosest -s m -d d -cout nc3 -l 3 -nn 1
# Kernels on the x values and their density
kernel -d d -dout kern -nkern 4
viewdata kern
evalkern -f d.x -k kern -fout dens.x
getdata dens.x
# Code lengths of values and of differences from a reference record
complexity -d m_W -fout cx.w -acc 2
getdata cx.w
complexity -d d -fout cx.d -acc 2
complexity -d m_W -fout cx.big -acc 37

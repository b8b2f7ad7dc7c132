## A picture of a map: a small self-organising map of the four clusters of
## datasets/clusters.txt, each node filled with a colour for the
## number of records nearest to it (its hits: the bluer, the fewer) and
## labelled with the clusters its first two records were drawn from,
## written as the PostScript drawing clusters_map.eps.
##
## Run it from a terminal, in the root of the source tree
##     ./run.sh -f package/examples/clusters_map.cmd
## or at the console (the shell's MAIN page, or run.sh's)
##     runcmd $~examples/clusters_map.cmd
## It reads datasets/ in the engine's home ($~), so it runs from any working
## folder, and writes clusters_map.eps into the working folder.
## Look at the drawing with any PostScript viewer, or make a PNG picture of
## it with Ghostscript:
##     gs -q -dBATCH -dNOPAUSE -dSAFER -dEPSCrop -sDEVICE=png16m -r72 \
##        -sOutputFile=clusters_map.png clusters_map.eps
##
## Everything it makes goes into the folder /clusters_job of the name space,
## made anew at each run; at its end the current folder is / again.

@srand 7
@cd /
@if -exist /clusters_job -cmd @rm -r /clusters_job:
@md /clusters_job
@cd /clusters_job

@echo 1. Load the 600 points: their x and y and the cluster each was drawn from.
@load "$~datasets/clusters.txt" -n clusters
@select xy -f clusters.x clusters.y

@echo 2. Train a map of 3 layers on x and y; the class of each node holds the
@echo    records nearest to it, and their count is the node's hits.
@somtr -d xy -sout map -l 3 -cout hits
@clhits -c hits -fout nhits

@echo 3. Draw the map's last layer (4 x 4 nodes): fill by hits, label by cluster.
@mkgrp picture -s map
@layer picture -l 2
@ngray picture -f nhits -rgb
@setgcld picture -c hits
@reclab picture -f clusters.cluster -max 1
@wrps -n picture -o clusters_map.eps -fh 12
@echo The drawing is in clusters_map.eps.
@cd /

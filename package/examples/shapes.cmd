## A picture from a picture: the coloured shapes of
## package/datasets/shapes.gif (a disc, a square, a triangle and a bar in a
## grey frame, 64 x 48 pixels) turned to grey levels and then to a black
## and white mask of everything darker than the white background, saved as
## the GIF file shapes_mask.gif that any picture viewer shows.
##
## Run it from the root of the RIL folder, either from a terminal
##     ./run.sh -f package/examples/shapes.cmd
## or at the console
##     runcmd package/examples/shapes.cmd
##
## Everything it makes goes into the folder /shapes_job of the name space,
## made anew at each run; at its end the current folder is / again.

@cd /
@if -exist /shapes_job -cmd @rm -r /shapes_job:
@md /shapes_job
@cd /shapes_job

@echo 1. Load the picture and turn its colours to grey levels.
@loadimg package/datasets/shapes.gif shapes
@cnvimg -in shapes -out grey -gray

@echo 2. Levels above 230 (the white background) become white, the rest black.
@threshold -in grey -out mask -val 230
@photohisto mask -fout levels
@echo Black pixels of the mask: ${levels[0]} of 3072 (the shapes and the frame).

@echo 3. Save the mask as a GIF file (GIF files hold indexed colours).
@cnvimg -in mask -out mask_indexed -indc
@saveimg mask_indexed shapes_mask.gif
@echo The mask is in shapes_mask.gif.
@cd /

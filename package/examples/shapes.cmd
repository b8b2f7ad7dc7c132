## A picture from a picture: the coloured shapes of
## datasets/shapes.gif (a disc, a square, a triangle and a bar in a
## grey frame, 64 x 48 pixels) turned to grey levels and then to a black
## and white mask of everything darker than the white background, saved as
## the GIF file shapes_mask.gif that any picture viewer shows.
##
## Run it from a terminal, in the root of the source tree
##     ./run.sh -f package/examples/shapes.cmd
## or at the console (the shell's MAIN page, or run.sh's)
##     runcmd $~examples/shapes.cmd
## It reads datasets/ in the engine's home ($~), so it runs from any working
## folder, and writes shapes_mask.gif into the working folder.
##
## Everything it makes goes into the folder /shapes_job of the name space,
## made anew at each run; at its end the current folder is / again.

@cd /
@if -exist /shapes_job -cmd @rm -r /shapes_job:
@md /shapes_job
@cd /shapes_job

@echo 1. Load the picture and turn its colours to grey levels.
@loadimg "$~datasets/shapes.gif" shapes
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

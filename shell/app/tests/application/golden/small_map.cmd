## A small file (16 records) gets a map whose last layer has 16 neurons,
## not 4: a gap is filled in from the 4 neurons nearest its record, and in
## a layer of 4 those are all of them, so every gap of a field would get
## about the field's mean. The gaps of y (records 3, 10 and 12, where y
## runs from 2 to 32 along x) get values that differ, near the line. A
## smaller map is trained as asked, with a warning.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "related.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Layers
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/questionmessage
getdata /ui/warningmessage
selrec -d /vore/completed -dout /filled -expr '/vore/edited.y' = -9;
getdata /filled.x
getdata /filled.y
expr -fout /near -expr ABS('/filled.y' - 2 * '/filled.x') < 6;
getdata /near
## Two layers: trained all the same, and a warning says what it does.
expr -fout /ui/vore_Layers -expr 2;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage

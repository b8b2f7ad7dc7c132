## Flagging on real public data, both flag boxes ticked and all else at the
## application's defaults. MASS's Boston (506 x 14), clean: few correct
## values are replaced (at most 1 % of the cells and 3 % of a field; zn, 0
## in 372 records, and the skewed crim lost 136 and 110). Then four sets
## with 1 % and 5 % of their cells spoiled (x10, the sign flipped, two
## digits swapped, another field's value; the file NAME_kinds.txt gives
## each cell's error): R's airquality (its complete records, the four
## measurements), Boston, R's mtcars and scikit-learn's wine. Each line
## gives the errors replaced by kind and the correct values replaced: the
## figures of the help page's table.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd count.cmd
expr -fout /ui/vore_FlagErrors -expr "true";
expr -fout /ui/vore_ImputeFlagged -expr "true";
expr -fout /ui/vore_File -expr "Boston.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
expr -dout /b -fout zn -expr '/vore/completed.zn' != '/vore/data.zn';
expr -dout /b -fout crim -expr '/vore/completed.crim' != '/vore/data.crim';
fldsum -d /b -fout /bsums
getdata /bsums
## The spoiled sets, 1 % and 5 % each.
expr -fout /ui/vore_File -expr "airquality_cc_1.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced airquality_cc_1_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "airquality_cc_5.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced airquality_cc_5_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "Boston_1.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced Boston_1_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "Boston_5.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced Boston_5_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "mtcars_1.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced mtcars_1_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "mtcars_5.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced mtcars_5_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "wine_1.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced wine_1_kinds.txt
getdata /c/line
expr -fout /ui/vore_File -expr "wine_5.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
getdata /ui/vore_Counts
@count_replaced wine_5_kinds.txt
getdata /c/line

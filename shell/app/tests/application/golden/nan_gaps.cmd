## Gaps written as nan, as numpy's savetxt and Python's csv write a missing
## float, beside NA and empty cells: Load counts every one of them, the map
## fills each in from its own record (a field's gaps get different values,
## not one constant), and the saved file holds the filled-in values where
## the file had its gaps and every other cell as the file wrote it. A value
## no map can train on (a number beyond the float range) stops the training
## with a word naming its field instead of spoiling the field.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## Python's csv: nan, NA and an empty cell in the same file.
expr -fout /ui/vore_File -expr "python.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Status
getdata /ui/vore_Summary.missing
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="python_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Cell by cell: the cells that changed, those of them that were no gap
## (none), and the cells of the saved file that are still gaps (none).
md /py
load python.csv -n /py/in -raw -noheader -start 1 -end 2000000000 -delim 44
load python_completed.txt -n /py/out -raw -noheader -start 1 -end 2000000000
expr -dout /py/gap -fout x -expr '/py/in.var2' = "" OR '/py/in.var2' = "nan" OR '/py/in.var2' = "NA";
expr -dout /py/gap -fout y -expr '/py/in.var3' = "" OR '/py/in.var3' = "nan" OR '/py/in.var3' = "NA";
expr -dout /py/gap -fout z -expr '/py/in.var4' = "" OR '/py/in.var4' = "nan" OR '/py/in.var4' = "NA";
expr -dout /py/changed -fout n -expr (('/py/in.var1' != '/py/out.var1') ? 1 : 0) + (('/py/in.var2' != '/py/out.var2') ? 1 : 0) + (('/py/in.var3' != '/py/out.var3') ? 1 : 0) + (('/py/in.var4' != '/py/out.var4') ? 1 : 0);
expr -dout /py/changed -fout seen -expr (('/py/in.var1' != '/py/out.var1') ? 1 : 0) + (('/py/gap.x' = 0 AND '/py/in.var2' != '/py/out.var2') ? 1 : 0) + (('/py/gap.y' = 0 AND '/py/in.var3' != '/py/out.var3') ? 1 : 0) + (('/py/gap.z' = 0 AND '/py/in.var4' != '/py/out.var4') ? 1 : 0);
expr -dout /py/changed -fout left -expr (('/py/out.var2' = "" OR '/py/out.var2' = "nan" OR '/py/out.var2' = "NA") ? 1 : 0) + (('/py/out.var3' = "" OR '/py/out.var3' = "nan" OR '/py/out.var3' = "NA") ? 1 : 0) + (('/py/out.var4' = "" OR '/py/out.var4' = "nan" OR '/py/out.var4' = "NA") ? 1 : 0);
fldsum -d /py/changed -fout /py/sums
getdata /py/sums
## The values filled into y's seven gaps (true values from 14 to 28) are
## not one constant.
load python_completed.txt -n /py/typed
selrec -d /py/typed -dout /py/filled -expr '/py/gap.y' = 1;
fldstat -d /py/filled -dout /py/spread -min -max
expr -fout /py/distinct -expr ${/py/spread.max[2]} > ${/py/spread.min[2]};
getdata /py/distinct
## numpy's savetxt of airquality: every gap is nan, every number written
## with 18 decimals.
expr -fout /ui/vore_File -expr "airquality.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Status
getdata /ui/vore_Summary.missing
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="air_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
md /air
load airquality.csv -n /air/in -raw -noheader -start 1 -end 2000000000 -delim 44
load air_completed.txt -n /air/out -raw -noheader -start 1 -end 2000000000
expr -dout /air/changed -fout seen -expr (('/air/in.var1' != "nan" AND '/air/in.var1' != '/air/out.var1') ? 1 : 0) + (('/air/in.var2' != "nan" AND '/air/in.var2' != '/air/out.var2') ? 1 : 0) + (('/air/in.var3' != '/air/out.var3') ? 1 : 0) + (('/air/in.var4' != '/air/out.var4') ? 1 : 0) + (('/air/in.var5' != '/air/out.var5') ? 1 : 0) + (('/air/in.var6' != '/air/out.var6') ? 1 : 0);
expr -dout /air/changed -fout left -expr (('/air/out.var1' = "nan") ? 1 : 0) + (('/air/out.var2' = "nan") ? 1 : 0);
fldsum -d /air/changed -fout /air/sums
getdata /air/sums
load air_completed.txt -n /air/typed
selrec -d /air/typed -dout /air/filled -expr '/air/in.var1' = "nan";
fldstat -d /air/filled -dout /air/spread -min -max
expr -fout /air/distinct -expr ${/air/spread.max[0]} > ${/air/spread.min[0]};
getdata /air/distinct
## A number beyond the float range loads as inf, and Load's warning box
## says so; Train refuses it before the map sees it, naming the field, the
## value as the file writes it and the record as a user counts it.
expr -fout /ui/vore_File -expr "huge.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage
getdata /ui/errormessage
@if -exist /vore/completed -cmd @echo "completed data made":

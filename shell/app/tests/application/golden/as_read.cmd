## Files as pandas and R write them, saved back: every cell the application
## did not fill in keeps the file's own text (money with cents, R's 15
## digits, 8 in a float field, 41.0 in an int field with gaps, 1e-05, a
## quoted name or text, NA), so that the input's cells and the saved ones
## differ in the filled-in cells alone. A field whose values are all whole
## gets whole imputations, written as the field writes its numbers (21.0
## beside 41.0), also when the file writes them as floats.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## pandas' to_csv: an int column with gaps written as 41.0, gaps empty.
expr -fout /ui/vore_File -expr "pandas.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Summary.type
getdata /ui/vore_Summary.missing
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="pandas_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## R's write.csv: quoted names and texts, row names, NA, 15 digits.
expr -fout /ui/vore_File -expr "r.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Summary.type
getdata /ui/vore_Summary.missing
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="r_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Cell by cell, each file read as its text: the cells that changed, and
## of them those that were no gap (none).
md /pandas
load pandas.csv -n /pandas/in -raw -noheader -delim 44
load pandas_completed.txt -n /pandas/out -raw -noheader
expr -dout /pandas/changed -fout n -expr (('/pandas/in.var1' != '/pandas/out.var1') ? 1 : 0) + (('/pandas/in.var2' != '/pandas/out.var2') ? 1 : 0) + (('/pandas/in.var3' != '/pandas/out.var3') ? 1 : 0) + (('/pandas/in.var4' != '/pandas/out.var4') ? 1 : 0) + (('/pandas/in.var5' != '/pandas/out.var5') ? 1 : 0);
expr -dout /pandas/changed -fout seen -expr (('/pandas/in.var1' != "" AND '/pandas/in.var1' != '/pandas/out.var1') ? 1 : 0) + (('/pandas/in.var2' != "" AND '/pandas/in.var2' != '/pandas/out.var2') ? 1 : 0) + (('/pandas/in.var3' != "" AND '/pandas/in.var3' != '/pandas/out.var3') ? 1 : 0) + (('/pandas/in.var4' != "" AND '/pandas/in.var4' != '/pandas/out.var4') ? 1 : 0) + (('/pandas/in.var5' != "" AND '/pandas/in.var5' != '/pandas/out.var5') ? 1 : 0);
fldsum -d /pandas/changed -fout /pandas/sums
getdata /pandas/sums
md /r
load r.csv -n /r/in -raw -noheader -delim 44
load r_completed.txt -n /r/out -raw -noheader
expr -dout /r/changed -fout n -expr (('/r/in.var1' != '/r/out.var1') ? 1 : 0) + (('/r/in.var2' != '/r/out.var2') ? 1 : 0) + (('/r/in.var3' != '/r/out.var3') ? 1 : 0) + (('/r/in.var4' != '/r/out.var4') ? 1 : 0) + (('/r/in.var5' != '/r/out.var5') ? 1 : 0);
expr -dout /r/changed -fout seen -expr (('/r/in.var1' != "NA" AND '/r/in.var1' != '/r/out.var1') ? 1 : 0) + (('/r/in.var2' != "NA" AND '/r/in.var2' != '/r/out.var2') ? 1 : 0) + (('/r/in.var3' != "NA" AND '/r/in.var3' != '/r/out.var3') ? 1 : 0) + (('/r/in.var4' != "NA" AND '/r/in.var4' != '/r/out.var4') ? 1 : 0) + (('/r/in.var5' != "NA" AND '/r/in.var5' != '/r/out.var5') ? 1 : 0);
fldsum -d /r/changed -fout /r/sums
getdata /r/sums
## The imputed ages and numbers of children are whole; R's hours, with
## fractions among them, need not be.
load pandas_completed.txt -n /typed
expr -dout /fractions -fout n -expr (('/typed.age' != FLOAT(INT('/typed.age'))) ? 1 : 0) + (('/typed.children' != FLOAT(INT('/typed.children'))) ? 1 : 0);
fldsum -d /fractions -fout /fractionsum
getdata /fractionsum
load r_completed.txt -n /rtyped -md -9 -na
ls -fr /rtyped -t

## Field names that command lines cannot carry (a double quote, a hash
## sign, a single quote, a dollar sign): Load renames them, each such
## character turned into an underscore (a name taken already gets the
## column's number), and names every change in a warning; the lists,
## Train, Evaluate (the true data renamed alike) and Save then work on the
## new names. Blanks and points load turns into underscores itself.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "odd.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Status
getdata /ui/vore_Use.items
getdata /ui/vore_Summary.missing
expr -fout /ui/vore_Layers -expr 2;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_TruthOpen.items -len 1 -t string -vals 0="odd_true.txt";
@if -exist /macros/vore_TruthOpenEvent -cmd @vore_TruthOpenEvent:
ls -fr /vore/truth
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/vore_Eval.field
getdata /ui/vore_Eval.known
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="odd_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
load odd_completed.txt -n /saved
ls -fr /saved
## numpy's savetxt writes its line of names after its comment mark "# ",
## which load drops: the fields are a, b and c, as load reads them,
## nothing is renamed, and a saved file keeps the file's own line.
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
expr -fout /ui/vore_File -expr "numpy.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Summary.field
getdata /ui/vore_Summary.missing
load numpy.txt -n /numpy -md -9 -na
ls -fr /numpy
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="numpy_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
load numpy_completed.txt -n /numpysaved -raw -noheader
getdata /numpysaved.var1
expr -fout /ui/vore_File -expr "numpy.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Summary.field
## numpy's further header lines and its footer, each after "# ", are
## comments to the application as to load: the fields are a, b and c over
## three records, b with one gap, and no field turns text.
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
expr -fout /ui/vore_File -expr "numpy_notes.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Summary.field
getdata /ui/vore_Summary.type
getdata /ui/vore_Summary.missing
getdata /vore/cells.var1

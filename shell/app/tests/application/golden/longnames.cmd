## Long field names: a name of 28 characters goes through Load, Train,
## Evaluate, Copy table, Save data (with its 0/1 field) and the Map page
## as it is; one longer than the application's entries leave room for is
## cut at Load, and a warning names the old name and the new one. The
## events leave the console's current folder where it was.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
pwd
mkdir /wj
cd /wj
expr -fout /ui/vore_File -expr "wine.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
pwd
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Status
getdata /ui/vore_Use.items
expr -fout /ui/vore_Layers -expr 3;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/errormessage
setdata -f /ui/vore_TruthOpen.items -len 1 -t string -vals 0="wine_true.txt";
@if -exist /macros/vore_TruthOpenEvent -cmd @vore_TruthOpenEvent:
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/errormessage
getdata /ui/vore_Eval.field
getdata /ui/vore_Eval.known
expr -fout /finite -expr FLOAT('/ui/vore_Eval.error') >= 0 AND FLOAT('/ui/vore_Eval.error') < 100;
getdata /finite
@if -exist /macros/vore_CopyEvalEvent -cmd @vore_CopyEvalEvent:
getdata /ui/vore_CopyEval.field
expr -fout /ui/vore_SaveFlags -expr "true";
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="wine_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## The saved file has the data file's own names, the long one too: like
## the data file it loads under a short frame name.
load wine_completed.txt -n /s
## The Map page coloured by the weight of the long field.
setdata -f /ui/vore_Colour.selected -vals 0=0 2=1;
setdata -f /ui/vore_WField.selected -vals 0=0 1=1;
@if -exist /macros/vore_ColourEvent -cmd @vore_ColourEvent:
getdata /ui/errormessage
getdata /ui/warningmessage
pwd

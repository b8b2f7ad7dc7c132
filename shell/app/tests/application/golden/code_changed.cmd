## A missing code typed after Load changes nothing the data hold: their
## gaps were read as the code in force at Load. Train and Check say so and
## do nothing until the data are loaded again or the code is put back;
## Evaluate and Save go on with the code the data were loaded with, so
## the gaps are compared and saved as gaps.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "air.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
expr -fout /ui/vore_MD -expr "-99";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Counts
ls /vore/completed
expr -fout /ui/vore_Rules -expr "RULES";
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
rm /ui/vore_Rules
## The code put back: Train trains.
expr -fout /ui/vore_MD -expr "-9";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
## Changed again after the training: Evaluate counts the gaps read at
## Load, Save writes them as the file does.
expr -fout /ui/vore_MD -expr "-99";
expr -fout /ui/vore_Truth -expr "air_true.txt";
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/vore_Eval.field
getdata /ui/vore_Eval.missing
getdata /ui/vore_Eval.known
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="air_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
getdata /ui/warningmessage

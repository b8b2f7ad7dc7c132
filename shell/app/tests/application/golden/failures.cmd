## Failures that show a box: a field that holds no value has an empty
## minimum and maximum in the Summary, is named in a warning and left
## unchecked, and Train refuses it when it is checked; a training that
## fails, and a save that fails although the file is there, each show an
## error and leave no results that look saved.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "gaps.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Summary.min
getdata /ui/vore_Summary.max
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Use.checked
## b checked all the same: Train refuses it, naming it.
expr -fout /ui/vore_Use.checked -expr 1 + '/ui/vore_Use.checked' * 0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
ls /vore
## A training that fails (a dimension of 0, which only the console can
## give): an error box, and no counts.
expr -fout /ui/vore_Use.checked -expr '/ui/vore_Use.items' != "b";
expr -fout /ui/vore_Dim -expr 0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
getdata /ui/vore_Counts
## Trained; then saved onto a file that is there but cannot be written.
expr -fout /ui/vore_Dim -expr 2;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/errormessage
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="/proc/version";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
setdata -f /ui/vore_SaveMap.items -len 1 -t string -vals 0="/proc/version";
@if -exist /macros/vore_SaveMapEvent -cmd @vore_SaveMapEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
## The results are still unsaved: closing asks.
@if -exist /macros/CloseQueryEvent -cmd @CloseQueryEvent:
getdata /ui/questionmessage

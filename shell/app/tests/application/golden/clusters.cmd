## The clusters example has no missing values and no true data: Train
## works and completes nothing; Evaluate warns. Loading the survey after it
## brings its own rules and true data.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
setdata -f /ui/vore_Example.selected -vals 0=0 1=1;
@if -exist /macros/vore_LoadExampleEvent -cmd @vore_LoadExampleEvent:
getdata /ui/vore_Status
getdata /ui/vore_Use
getdata /ui/vore_Rules
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
len -n /vore/completed.x -fout /records
getdata /records
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
runcmd MOSKdata.cmd survey
getdata /ui/vore_Status
ls /vore
## A name that is no example.
runcmd MOSKdata.cmd shapes
getdata /ui/warningmessage

## A rule on a field that is not trained: the worked example with hours
## unticked on the Fields page and the rules on, saved with the 0/1
## fields. The rule 'hours' > 80 / IMPUTE: hours would blank 7 observed
## hours (99, 120, 168) that nothing fills in or marks: they stay as
## read, out of the counts of marked values, and the Counts box names
## them. Every value of hours in the completed data and in the saved file
## is the one read; the trained fields are edited, marked and flagged as
## before.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
getdata /ui/vore_Use.items
setdata -f /ui/vore_Use.checked -vals 6=0;
expr -fout /ui/vore_SaveFlags -expr "true";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/warningmessage
## Values of hours changed from the data: none.
expr -dout /h -fout changed -expr '/vore/completed.hours' != '/vore/data.hours';
fldsum -d /h -fout /nchanged
getdata /nchanged
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="untrained.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## The saved file: a 0/1 field per trained field (none for hours), and
## its hours as the data file's, the 7 above 80 among them.
load untrained.txt -n /saved -md -9
ls -fr /saved -f
expr -dout /s -fout changed -expr '/saved.hours' != '/vore/data.hours';
expr -dout /s -fout above -expr '/saved.hours' > 80;
fldsum -d /s -fout /ssums
getdata /ssums
## Ticked again, hours is trained: the rule marks its 7 values, the map
## fills them in, and hours_imputed marks each.
setdata -f /ui/vore_Use.checked -vals 6=1;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
expr -dout /t -fout imputed -expr '/vore/data.hours' > 80 AND '/vore/completed.hours' <= 80 AND '/vore/completed.hours' != -9;
fldsum -d /t -fout /tsums
getdata /tsums

## The worked job through the application's events: the survey example,
## Train with the defaults, Evaluate, Save. The rules edit 10 values and
## mark 43, the map imputes 763 records; the completed data hold 5000
## records and no missing value; every imputation error lies below the
## error of filling in the mean.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
@if -exist /macros/vore_LoadExampleEvent -cmd @vore_LoadExampleEvent:
getdata /ui/vore_Status
getdata /ui/vore_Truth
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
len -n /vore/completed.id -fout /records
getdata /records
selrec -d /vore/completed -dout /missing -expr '/vore/completed.age' = -9 OR '/vore/completed.sex' = -9 OR '/vore/completed.region' = -9 OR '/vore/completed.educ' = -9 OR '/vore/completed.hhsize' = -9 OR '/vore/completed.hours' = -9 OR '/vore/completed.income' = -9;
getdata /ui/vore_WField.items
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/vore_Eval
## The worked job's three fields: the map beats filling in the mean.
expr -fout /below -expr FLOAT('/ui/vore_Eval.error') < FLOAT('/ui/vore_Eval.mean-fill') OR ('/ui/vore_Eval.field' != "age" AND '/ui/vore_Eval.field' != "hours" AND '/ui/vore_Eval.field' != "income");
getdata /below
## Every completed value lies inside its field's observed range.
fldstat -d /vore/completed -dout /completed_range -min -max
fldstat -d /vore/data -dout /data_range -md -9 -min -max
expr -fout /inside -expr '/completed_range.min' >= '/data_range.min' AND '/completed_range.max' <= '/data_range.max';
getdata /inside
setdata -f /ui/vore_SaveData.selected -len 1 -t int -vals 0=0;
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="completed survey.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
load "completed survey.txt" -n /saved
len -n /saved.income -fout /saved_records
getdata /saved_records
setdata -f /ui/vore_SaveMap.selected -len 1 -t int -vals 0=0;
setdata -f /ui/vore_SaveMap.items -len 1 -t string -vals 0="survey map.som";
@if -exist /macros/vore_SaveMapEvent -cmd @vore_SaveMapEvent:
load "survey map.som" -n /savedmap
ls -l /
## Flagging suspicious values and imputing them too: the map imputes every
## record it flags, and the completed data still hold each record once.
expr -fout /ui/vore_FlagErrors -expr "true";
expr -fout /ui/vore_ImputeFlagged -expr "true";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
if -exist /vore/flagpr -cmd echo the flags are in /vore/flagged and /vore/flagpr:
rm /records
len -n /vore/completed.id -fout /records
getdata /records

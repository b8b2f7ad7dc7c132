## The map with missing values: mdsomtr imputes while it trains (here from
## each record's own neuron, with donors on the last layer), somcl makes
## the classes; the completed data hold every record and no missing value.
## Without rules, the numbers differ from the map's.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
setdata -f /ui/vore_Method.selected -vals 0=0 1=1;
setdata -f /ui/vore_EStep.selected -vals 1=1 3=0;
expr -fout /ui/vore_Donor -expr "true";
expr -fout /ui/vore_Epochs -expr 5;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
len -n /vore/completed.id -fout /records
getdata /records
selrec -d /vore/completed -dout /missing -expr '/vore/completed.age' = -9 OR '/vore/completed.sex' = -9 OR '/vore/completed.region' = -9 OR '/vore/completed.educ' = -9 OR '/vore/completed.hhsize' = -9 OR '/vore/completed.hours' = -9 OR '/vore/completed.income' = -9;
len -n /vore/cl -fout /classes
getdata /classes
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/vore_Eval.error

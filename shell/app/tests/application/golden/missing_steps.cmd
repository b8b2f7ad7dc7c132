## The map with missing values at its defaults fills the gaps in from the
## map, not with the field means: the values it fills into a field differ
## from record to record, and its errors are not the mean-fill errors. The
## steps show by name; the one chosen goes to mdsomtr.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
setdata -f /ui/vore_Method.selected -vals 0=0 1=1;
getdata /ui/vore_EStep.items
getdata /ui/vore_EStep.selected
expr -fout /ui/vore_Epochs -expr 3;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
selrec -d /vore/completed -dout /filled -expr '/vore/edited.income' = -9;
select /one -f /filled.income
fldstat -d /one -dout /incomes -min -max
expr -fout /differ -expr '/incomes.max' > '/incomes.min';
getdata /differ
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/vore_Eval.field
expr -fout /other -expr '/ui/vore_Eval.missing' = 0 OR ABS(FLOAT('/ui/vore_Eval.error') - FLOAT('/ui/vore_Eval.mean-fill')) > 0.001;
getdata /other
## No step chosen: a warning, and no training.
setdata -f /ui/vore_EStep.selected -vals 3=0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage

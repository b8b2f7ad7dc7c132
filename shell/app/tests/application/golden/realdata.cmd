## Real data: gaps written as empty cells, NA, NaN and "." and a short line
## are read as missing (here the missing code is 0, inside the range of
## z), and a text field is named in a warning; the imputed values stay
## inside each field's observed range, whole in whole-number fields, and
## none is the missing code; Evaluate compares only the cells whose true
## value is known and says how many; Copy table fills what it copies.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_MD -expr "0";
expr -fout /ui/vore_File -expr "real.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
getdata /ui/vore_Summary.type
getdata /ui/vore_Summary.missing
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Use.items
getdata /ui/vore_Layers
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
ls -fr /vore/completed -t
fldstat -d /vore/completed -dout /range -min -max
getdata /range
selrec -d /vore/completed -dout /coded -expr '/vore/completed.x' = 0 OR '/vore/completed.y' = 0 OR '/vore/completed.z' = 0;
len -n /vore/completed.x -fout /records
len -n /coded.x -fout /still_missing
getdata /records
getdata /still_missing
## The true values, themselves with three gaps.
setdata -f /ui/vore_TruthOpen.items -len 1 -t string -vals 0="real_true.txt";
@if -exist /macros/vore_TruthOpenEvent -cmd @vore_TruthOpenEvent:
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/vore_Eval.field
getdata /ui/vore_Eval.missing
getdata /ui/vore_Eval.known
expr -fout /finite -expr FLOAT('/ui/vore_Eval.error') >= 0 AND FLOAT('/ui/vore_Eval.error') < 100;
getdata /finite
## x's error is the mean absolute error over its three known cells alone.
md /check
expr -fout /check/judged -expr '/vore/data.x' = 0 AND '/vore/truth.x' != 0;
expr -dout /check/gaps -fout x -expr ('/check/judged' = 1) ? FLOAT(ABS('/vore/completed.x' - '/vore/truth.x')) : 0.0;
fldsum -d /check/gaps -fout /check/sum
expr -fout /same -expr ABS(${/check/sum} / 3.0 - ${/ui/vore_Eval.error[0]}) < 0.0001;
getdata /same
## Copy table: the table the button copies.
@if -exist /macros/vore_CopyEvalEvent -cmd @vore_CopyEvalEvent:
ls -fr /ui/vore_CopyEval
getdata /ui/vore_CopyEval.known
getdata /ui/warningmessage
getdata /ui/errormessage
## Saved as other programs read tab text, with a flag field per imputed
## field (yes and no, as the missing code is 0); every cell not filled in
## as the file writes it, the text field's gap of the short line, where
## the file writes nothing, as an empty cell.
expr -fout /ui/vore_SaveFlags -expr "true";
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="real_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage

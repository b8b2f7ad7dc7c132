## Flagging suspicious values and imputing them, at the application's
## defaults: a field of codes (sex, region, educ, hhsize) gets no edit
## measure, a measured field the edit cut 0.9999, taken in the spread of
## the layer's middle neuron. On the survey example, whose errors the
## rules find, the map replaces few values, each marked in its
## FIELD_imputed as every value the rules edited or the map filled in; a
## value x10 in 50 records is caught, and the values replaced come near
## the true ones; a clean file of 60 records keeps every value.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
## The defaults of sex (a field of codes) and of income.
setdata -f /ui/vore_Field.selected -vals 2=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
getdata /ui/vore_Edit.selected
getdata /ui/vore_Cut
setdata -f /ui/vore_Field.selected -vals 2=0 7=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
getdata /ui/vore_Edit.selected
getdata /ui/vore_Cut
expr -fout /ui/vore_FlagErrors -expr "true";
expr -fout /ui/vore_ImputeFlagged -expr "true";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/warningmessage
expr -fout /ui/vore_SaveFlags -expr "true";
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="flagged.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Per field of the saved file: the values that differ from the data as
## loaded without a mark (none: the sex codes the rules edited are marked
## too), the marked values that were no gap (the rules' edits and the
## values the map replaced), and of those the ones that were true.
runcmd compare.cmd
getdata /c/nunmarked
getdata /c/nreplaced
runcmd correct.cmd
getdata /r/ncorrect
## Income x10 in the 50 records whose id is a multiple of 84 and whose
## income is known, loaded as a file of the user's with the rules opened
## beside it: the map replaces every such income, with a value near the
## true one (the mean distance below against the x10 value's), and few
## correct values.
load datasets/survey.txt -n /g -md -9
expr -dout /g -fout planted -expr '/g.id' % 84 = 0 AND '/g.income' != -9;
expr -dout /g -fout income -expr ('/g.planted' = 1) ? '/g.income' * 10.0 : '/g.income';
select /gp -f /g.planted
fldsum -d /gp -fout /nplanted
getdata /nplanted
select /gross -f /g.id /g.age /g.sex /g.region /g.educ /g.hhsize /g.hours /g.income
save /gross -o gross.txt -t text
expr -fout /ui/vore_File -expr "gross.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
setdata -f /ui/vore_RulesOpen.items -len 1 -t string -vals 0="datasets/survey_rules.txt";
@if -exist /macros/vore_RulesOpenEvent -cmd @vore_RulesOpenEvent:
setdata -f /ui/vore_TruthOpen.items -len 1 -t string -vals 0="datasets/survey_true.txt";
@if -exist /macros/vore_TruthOpenEvent -cmd @vore_TruthOpenEvent:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
runcmd correct.cmd
getdata /r/ncorrect
expr -dout /p -fout caught -expr '/g.planted' = 1 AND '/vore/completed.income' != '/g.income';
expr -dout /p -fout off -expr ('/g.planted' = 1) ? ABS('/vore/completed.income' - '/vore/truth.income') : 0.0;
expr -dout /p -fout was -expr ('/g.planted' = 1) ? ABS('/g.income' - '/vore/truth.income') : 0.0;
fldsum -d /p -fout /psums
getdata /psums
## A clean file of 60 records (the survey's first true ones): nothing is
## flagged, nothing replaced. Impute flagged values alone flags as both
## boxes do.
load datasets/survey_true.txt -n /clean -start 0 -end 59
save /clean -o clean.txt -t text
expr -fout /ui/vore_File -expr "clean.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
expr -fout /ui/vore_FlagErrors -expr "false";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/errormessage
## The map with missing values flags nothing, and its line says so.
setdata -f /ui/vore_Method.selected -vals 0=0 1=1;
expr -fout /ui/vore_FlagErrors -expr "true";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
## sex under the continuous edit measure on the survey: the map flags
## most of its values, and the warning names the field and what to change.
setdata -f /ui/vore_Method.selected -vals 0=1 1=0;
runcmd MOSKdata.cmd survey
setdata -f /ui/vore_Field.selected -vals 2=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
setdata -f /ui/vore_Edit.selected -vals 1=1 2=0;
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/warningmessage

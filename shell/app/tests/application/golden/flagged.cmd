## Flagging suspicious values and imputing them, on the survey example: a
## field of codes (sex, region, educ, hhsize) gets no edit measure by
## default, so the map flags values of the measured fields alone; the
## Counts line gives the values it flagged and replaced, and each value it
## replaced, as each gap it filled in, is marked in its FIELD_imputed. A
## field whose values it flags by the third or more is named in a warning
## that says what to change.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
## The defaults of sex (a field of codes) and of income.
setdata -f /ui/vore_Field.selected -vals 2=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
getdata /ui/vore_Edit.selected
setdata -f /ui/vore_Field.selected -vals 2=0 7=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
getdata /ui/vore_Edit.selected
## Few epochs keep the test short; the flags do not depend on them.
expr -fout /ui/vore_Epochs -expr 3;
expr -fout /ui/vore_FlagErrors -expr "true";
expr -fout /ui/vore_ImputeFlagged -expr "true";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/warningmessage
expr -fout /ui/vore_SaveFlags -expr "true";
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="flagged.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Per field of the saved file: the values that differ from the edited
## data without a mark (none), and the marked values that were no gap
## (those the map replaced: together the count on the Counts line).
runcmd compare.cmd
getdata /c/nunmarked
getdata /c/nreplaced
## sex under the continuous edit measure: the map flags every value, and
## the warning names the field and what to change.
setdata -f /ui/vore_Field.selected -vals 2=1 7=0;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
setdata -f /ui/vore_Edit.selected -vals 1=1 2=0;
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
getdata /ui/warningmessage

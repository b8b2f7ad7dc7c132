## The settings of one field: the Field list shows them (the engine's
## defaults before any were applied); Apply stores an allowed pair and
## refuses EDIT_CATEGORIAL with IMP_MEAN or a cut that is no number; Train
## then hands the settings of the checked fields, in their order, to the map.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
## Apply with no field chosen.
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## Choose "hours": the defaults show.
setdata -f /ui/vore_Field.selected -vals 6=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
getdata /ui/vore_Imp.selected
getdata /ui/vore_Edit.selected
getdata /ui/vore_Spread
## IMP_MEAN with EDIT_CATEGORIAL is refused: nothing stored.
setdata -f /ui/vore_Imp.selected -vals 3=1 4=0;
setdata -f /ui/vore_Edit.selected -vals 0=1 1=0;
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
ls /vore
getdata /ui/vore_Settings
## A cut that is no number is refused as well.
setdata -f /ui/vore_Edit.selected -vals 0=0 2=1;
expr -fout /ui/vore_Cut -expr "half";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
ls /vore
## IMP_MEAN with EDIT_NONE is allowed: stored and shown.
expr -fout /ui/vore_Cut -expr "0.4";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings
getdata /ui/vore_Settings
## "age" with its defaults, applied second.
setdata -f /ui/vore_Field.selected -vals 6=0 1=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/vore_Settings
## Choosing "hours" again shows what was applied to it.
setdata -f /ui/vore_Field.selected -vals 1=0 6=1;
@if -exist /macros/vore_FieldEvent -cmd @vore_FieldEvent:
getdata /ui/vore_Imp.selected
getdata /ui/vore_Edit.selected
getdata /ui/vore_Cut
## Train: one settings field per checked field, in the fields' order, the
## defaults where none were applied.
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
ls -fr /vore/fstat
getdata /vore/fstat.hours
getdata /vore/fstat.sex
getdata /ui/vore_Counts
## No field checked: a warning.
expr -fout /ui/vore_Use.checked -expr '/ui/vore_Use.checked' * 0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage

## Numbers typed into the edits go into command lines as they stand: only a
## plain number passes; an expression is refused like a word, and nothing
## is stored. Each row: the cut typed, then the settings Apply stored.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
setdata -f /ui/vore_Field.selected -vals 6=1;
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "1+1";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "(-9)";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "-9 -9";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "TRUE";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "'/vore/ok.EDIT_NONE'";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "0.5 3=x";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "1e3";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr "-0.25";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /vore/settings -cmd @rm -r /vore/settings:
expr -fout /ui/vore_Cut -expr ".5";
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
getdata /vore/settings.hours
## The missing code: an expression is refused at Load, Check and Train.
expr -fout /ui/vore_Cut -expr "0.5";
expr -fout /ui/vore_MD -expr "(-9)";
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
expr -fout /ui/vore_MD -expr "-9 -9";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
ls /vore

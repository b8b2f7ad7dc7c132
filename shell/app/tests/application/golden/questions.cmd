## Questions before what cannot be undone: a map far larger than the data
## (more neurons than records) is trained only on Yes; closing with
## unsaved results asks; saving over the data file asks, and saves on Yes.
## The shell asks /ui/questionmessage after the event and runs the macro
## /ui/questionmacro names on Yes.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "real.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## Nothing to lose yet: closing asks nothing.
@if -exist /macros/CloseQueryEvent -cmd @CloseQueryEvent:
getdata /ui/questionmessage
## 5 layers of a plane map: 256 neurons for 80 records.
expr -fout /ui/vore_Layers -expr 5;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/questionmessage
getdata /ui/questionmacro
getdata /ui/vore_Counts
if -exist /vore/map -cmd echo trained before the answer:
@rm /ui/questionmessage
## Yes: the shell runs the macro.
@${/ui/questionmacro}
@rm /ui/questionmacro
getdata /ui/vore_Counts
@if -exist /macros/CloseQueryEvent -cmd @CloseQueryEvent:
getdata /ui/questionmessage
@rm /ui/questionmessage
## Saving over the data file: a question, and the file is left as it is.
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="real.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/questionmessage
getdata /ui/questionmacro
@rm /ui/questionmessage
@rm /ui/questionmacro
load real.txt -n /before -md -9 -na
mvalcnt -f /before.x -fout /before_gaps -md -9
getdata /before_gaps
## The same file named with its folder asks too.
shellgetcwd -fout /cwd
expr -fout /ui/vore_SaveData.items -expr '/cwd' + "/real.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/questionmessage
getdata /ui/questionmacro
@rm /ui/questionmessage
## Yes: saved, and closing asks nothing more.
@${/ui/questionmacro}
load real.txt -n /after -md -9 -na
mvalcnt -f /after.x -fout /after_gaps -md -9
getdata /after_gaps
@if -exist /macros/CloseQueryEvent -cmd @CloseQueryEvent:
getdata /ui/questionmessage

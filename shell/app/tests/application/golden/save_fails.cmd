## A save of cells as the data's file writes them goes through a save of
## the values first: a comma file whose text cell holds a tab, as Python's
## csv writes it, with money values that a 32-bit float rounds. The save
## of the file's own cells writes the cell with the tab in quotes, so it
## goes through: the file holds the money as the data's file wrote it
## (1234567.89, not the first save's 1234567.9), and the folder of that
## first save is not left behind.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "money.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="saved.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
runcmd load_saved.cmd
getdata /saved.var3
runcmd left.cmd
getdata /leftnames
## Without the tab the save goes through: the money as the file wrote it,
## the gap filled in, and no file of the first save beside it.
expr -fout /ui/vore_File -expr "money_plain.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
runcmd load_saved.cmd
getdata /saved.var3
runcmd left.cmd
getdata /leftnames
## The first save goes into a folder of its own, made for it: a file of
## the user's named as the file chosen and ".vore-part", and a folder of
## the user's named as the first such folder, are neither written nor
## removed, and the file chosen is saved.
shellmkdir -path . -dir .vore-save-1
save /saved -o .vore-save-1/note.txt -t text
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="kept.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
load kept.txt -n /kept -raw -noheader
getdata /kept.var3
load kept.txt.vore-part -n /own -raw -noheader
getdata /own.var1
runcmd left.cmd
getdata /leftnames
if -file .vore-save-1/note.txt -cmd echo the user's folder keeps its file:
## A file name of 250 characters, which the system takes, saves.
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="a234567890b234567890c234567890d234567890e234567890f234567890g234567890h234567890i234567890j234567890k234567890l234567890m234567890n234567890o234567890p234567890q234567890r234567890s234567890t234567890u234567890v234567890w234567890x234567890y23456.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
load "a234567890b234567890c234567890d234567890e234567890f234567890g234567890h234567890i234567890j234567890k234567890l234567890m234567890n234567890o234567890p234567890q234567890r234567890s234567890t234567890u234567890v234567890w234567890x234567890y23456.txt" -n /long -raw -noheader
getdata /long.var3
## A target that cannot be a file: a folder, a file in a folder that does
## not exist, a device. Each is refused before anything is written, and
## the box says why.
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="datasets";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
setdata -f /ui/vore_SaveMap.items -len 1 -t string -vals 0="datasets";
@if -exist /macros/vore_SaveMapEvent -cmd @vore_SaveMapEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="nowhere/saved.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="/dev/null";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:

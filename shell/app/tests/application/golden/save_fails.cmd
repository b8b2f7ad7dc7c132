## A save of cells as the data's file writes them goes through a save of
## the values first: a comma file whose text cell holds a tab, as Python's
## csv writes it, with money values that a 32-bit float rounds. The save
## of the file's own cells writes the cell with the tab in quotes, so it
## goes through: the file holds the money as the data's file wrote it
## (1234567.89, not the first save's 1234567.9), and the file of that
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
if -file saved.txt.vore-part -cmd echo the values' file is left:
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
if -file saved.txt.vore-part -cmd echo the values' file is left:
## A save that cannot be written (a folder stands where the values' file
## beside it would go) is refused in a box, and the file chosen keeps what
## it held: nothing of the refused save is left.
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="kept.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -exist /kept -cmd @rm -r /kept:
load kept.txt -n /kept -raw -noheader
getdata /kept.var1

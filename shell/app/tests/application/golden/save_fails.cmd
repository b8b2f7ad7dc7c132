## A save of cells as the data's file writes them goes through a save of
## the values first: a comma file whose text cell holds a tab, as Python's
## csv writes it, with money values that a 32-bit float rounds. When the
## save of the file's own cells is refused, the error names the file's
## column (note) and no file is left behind: neither the file chosen,
## holding the values of the first save (1234567.9 for 1234567.89), nor
## the file of that first save. A file that is saved holds the money as
## the data's file wrote it.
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

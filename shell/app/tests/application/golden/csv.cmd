## Files as other programs write them. R's write.csv: quoted names and
## texts, "" inside quotes, a comma inside a quoted name, and an unnamed
## first column of row names, which becomes the field row, unchecked;
## names keep no quotes, and the warning cites each changed name as the
## file has it. The events leave the console's current folder as found.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## The user's own folder stays the current one through the events.
mkdir /mine
cd /mine
expr -fout /ui/vore_File -expr "r_written.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
pwd
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/errormessage
getdata /ui/vore_Status
getdata /ui/vore_Summary.field
getdata /ui/vore_Summary.type
getdata /ui/vore_Use.items
getdata /ui/vore_Use.checked
getdata /vore/data.kind
expr -fout /ui/vore_Layers -expr 2;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="r_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
load r_completed.txt -n /saved
pwd
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## A blank and an underscore: "a b" and "a_b" load as two fields, the
## warning names the blank's change (and the -9 in a_b beside the empty
## cell in c).
expr -fout /ui/vore_File -expr "blank_twin.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/errormessage
getdata /ui/vore_Status
getdata /ui/vore_Use.items
## Real values equal to the missing code beside gaps of other kinds: a
## warning counts them per field, also where the other gaps are in other
## fields (y's six -9 beside z's NA).
expr -fout /ui/vore_File -expr "codes.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Status
rm /ui/warningmessage
expr -fout /ui/vore_File -expr "codes_apart.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## A byte-order mark before the first name, as spreadsheets write UTF-8
## files: no part of the name, and no change of name to warn about.
expr -fout /ui/vore_File -expr "bom.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Use.items
expr -fout /namelengths -expr STRLEN('/ui/vore_Use.items');
getdata /namelengths
getdata /vore/data.x

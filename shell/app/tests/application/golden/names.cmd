## File names reach command lines inside double quotes. A name with a
## dollar, a semicolon or blanks loads as it stands; a reference in a name
## stays text; a name with a double quote or a hash sign is refused with an
## error before it reaches any command line, and nothing else changes.
## names.txt holds the names typed, one a row.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
load names.txt -n /typed
serie -d /typed -fout /typed.row -step 1
## A dollar, a semicolon and blanks.
expr -fout /ui/vore_File -expr "dol\$\1 semi;colon.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
## A reference in a missing file's name shows as typed.
@if -exist /one -cmd @rm -r /one:
selrec -d /typed -dout /one -expr '/typed.row' = 0;
expr -fout /ui/vore_File -expr '/one.name';
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
## Back to the survey: a hash sign, a quote that would add an option, a
## quote that would make a test true: an error each, the survey stays.
runcmd MOSKdata.cmd survey
@if -exist /one -cmd @rm -r /one:
selrec -d /typed -dout /one -expr '/typed.row' = 1;
expr -fout /ui/vore_File -expr '/one.name';
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
@if -exist /one -cmd @rm -r /one:
selrec -d /typed -dout /one -expr '/typed.row' = 2;
expr -fout /ui/vore_File -expr '/one.name';
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
select /ui/vore_Browse -f
expr -dout /ui/vore_Browse -fout items -expr '/one.name';
@if -exist /macros/vore_BrowseEvent -cmd @vore_BrowseEvent:
getdata /ui/vore_File
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
@if -exist /one -cmd @rm -r /one:
selrec -d /typed -dout /one -expr '/typed.row' = 3;
expr -fout /ui/vore_File -expr '/one.name';
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/errormessage
getdata /ui/vore_Status
len -n /vore/truth.id -fout /truthrecords
getdata /truthrecords
## Saving into a folder that does not exist: an error.
expr -fout /ui/vore_Epochs -expr 2;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="nowhere/completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
setdata -f /ui/vore_SaveMap.items -len 1 -t string -vals 0="nowhere/map.som";
@if -exist /macros/vore_SaveMapEvent -cmd @vore_SaveMapEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -file completed.txt -cmd @echo saved:
## A dollar in the name of the file saved: it stays in the name, and the
## folder of the values beside it is gone.
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="dol\$\1 completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
@if -file "dol\$\1 completed.txt" -cmd @echo saved with its dollar:
@if -create ".vore-save-1" -cmd @echo no folder of the values is left:
## A file of texts alone: string fields, a warning, empty lists.
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
expr -fout /ui/vore_File -expr "words.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
getdata /ui/vore_Status
getdata /ui/vore_Summary.type
ls -fr /ui/vore_Use -f
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage

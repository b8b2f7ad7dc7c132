## Data files whose columns are split by commas or by semicolons load as
## tab text does, the separator read from the line of names; a tab file
## whose names hold commas and semicolons stays split at its TABs. No
## warning: every file is a table the map can use.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "comma.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
getdata /ui/vore_Summary.field
getdata /ui/vore_Summary.missing
getdata /vore/data.rent
getdata /ui/warningmessage
expr -fout /ui/vore_File -expr "semicolon.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
getdata /ui/vore_Summary.field
getdata /ui/vore_Summary.missing
getdata /vore/data.rent
getdata /ui/warningmessage
expr -fout /ui/vore_File -expr "tab.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
getdata /ui/vore_Summary.field
getdata /ui/vore_Summary.missing
getdata /vore/data.rent
getdata /ui/warningmessage

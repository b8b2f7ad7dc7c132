## Loading a data file: the Summary grid, the lists of numeric fields (all
## checked but "id") and the Status line; then a file that does not exist:
## an error, and the data loaded before stay.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## The open dialog's choice, as the shell writes it, goes into File.
setdata -f /ui/vore_Browse.selected -len 1 -t int -vals 0=0;
setdata -f /ui/vore_Browse.items -len 1 -t string -vals 0="datasets/survey.txt";
@if -exist /macros/vore_BrowseEvent -cmd @vore_BrowseEvent:
getdata /ui/vore_File
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/vore_Status
getdata /ui/vore_Summary
getdata /ui/vore_Use
getdata /ui/vore_Field.items
ls -l /vore
expr -fout /ui/vore_File -expr "datasets/no such file.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
getdata /ui/vore_Status
ls -l /vore
## A file that is no tab text with a line of names.
expr -fout /ui/vore_File -expr "vore.cmd";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/errormessage
getdata /ui/vore_Status

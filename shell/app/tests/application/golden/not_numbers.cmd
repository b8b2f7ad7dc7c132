## Data whose columns were split right but hold no number: the warning
## names a cell of the first field and what keeps it from being a number
## (a decimal comma, blanks around it) instead of asking about the
## separator, which it still asks about for a file read as one column.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## A ';' file with decimal commas, as spreadsheets write it in many
## countries.
expr -fout /ui/vore_File -expr "decimal_commas.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## numpy's savetxt(fmt='%8.3f', delimiter=','): every cell padded with
## blanks.
expr -fout /ui/vore_File -expr "savetxt.csv";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## Columns split by blanks: one column, and the question stays.
expr -fout /ui/vore_File -expr "blanks.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage

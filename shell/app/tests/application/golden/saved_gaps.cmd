## The gaps the application leaves are saved as gaps, as the file marks
## them, never as the missing code, which other programs would read as a
## value: NA where the file writes NA (an unticked field, "id", a text
## field, a field of gaps alone), empty cells where it leaves cells empty;
## a file that writes every gap as the code gets them back so. With the
## missing code 0 the flags of imputed values are "yes" and "no", which no
## gap can be taken for.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## Gaps written NA; Ozone unticked, id unticked by default.
expr -fout /ui/vore_File -expr "air.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
getdata /ui/vore_Use.items
setdata -f /ui/vore_Use.checked -vals 1=0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="air_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Gaps left empty, missing code 0, a flag field per imputed field; c
## unticked.
expr -fout /ui/vore_MD -expr "0";
expr -fout /ui/vore_File -expr "blanks.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
setdata -f /ui/vore_Use.checked -vals 2=0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
expr -fout /ui/vore_SaveFlags -expr "true";
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="blanks_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
expr -fout /ui/vore_SaveFlags -expr "false";
## One record, its one gap in a field that holds no value.
expr -fout /ui/vore_MD -expr "-9";
expr -fout /ui/vore_File -expr "one.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
@if -exist /ui/questionmacro -cmd @vore_Train:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="one_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Every gap written as the code: saved as the code; r unticked.
expr -fout /ui/vore_File -expr "coded.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
setdata -f /ui/vore_Use.checked -vals 2=0;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="coded_completed.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage

## Values that were not missing are saved exactly as they were read, also
## in the records the map imputed (3.99 stays 3.99, not 3.9899998), with
## either method; the imputed cells alone change.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
expr -fout /ui/vore_File -expr "floats.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
expr -fout /ui/vore_Layers -expr 2;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="map.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
setdata -f /ui/vore_Method.selected -vals 0=0 1=1;
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="missing.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
getdata /ui/errormessage
## Per saved file: the cells read that changed (none), the gaps left (none).
load floats.txt -n /read -md -9 -na
load map.txt -n /map
load missing.txt -n /missing
expr -fout /changed_map -expr ('/read.x' != -9 AND '/read.x' != '/map.x') OR ('/read.y' != -9 AND '/read.y' != '/map.y') OR ('/read.z' != -9 AND '/read.z' != '/map.z');
expr -fout /changed_missing -expr ('/read.x' != -9 AND '/read.x' != '/missing.x') OR ('/read.y' != -9 AND '/read.y' != '/missing.y') OR ('/read.z' != -9 AND '/read.z' != '/missing.z');
select /count -f /changed_map /changed_missing
fldsum -d /count -fout /sums
getdata /sums
expr -fout /gaps -expr '/map.x' = -9 OR '/map.z' = -9 OR '/missing.x' = -9 OR '/missing.z' = -9;
select /count2 -f /gaps
fldsum -d /count2 -fout /gapsum
getdata /gapsum

## With nothing to flag, ticking Flag suspicious values and Impute flagged
## values changes no value the map fills in: the flagging map trains with
## draws of its own, and the saved file is the same to the byte. R's
## faithful with a tenth of its cells held out; the survey's first 600
## records with its edit rules, which draw the sex codes they edit at
## random from the same seed.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd same.cmd
expr -fout /ui/vore_File -expr "faithful_held.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
@train_twice
getdata /ui/vore_Counts
getdata /same
load datasets/survey.txt -n /part -md -9 -start 0 -end 599
save /part -o part.txt -t text
expr -fout /ui/vore_File -expr "part.txt";
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
setdata -f /ui/vore_RulesOpen.items -len 1 -t string -vals 0="datasets/survey_rules.txt";
@if -exist /macros/vore_RulesOpenEvent -cmd @vore_RulesOpenEvent:
@train_twice
getdata /ui/vore_Counts
getdata /same

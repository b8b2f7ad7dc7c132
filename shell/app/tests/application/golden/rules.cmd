## The edit rules: the survey's table in the Rules memo; Check counts what
## the rules would edit and mark; a table saved and opened again fills the
## memo with the same lines; a table that editrules cannot read gives an
## error; without rules, or with UseRules off, Train takes the data as they
## are.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd MOSKdata.cmd survey
getdata /ui/vore_Rules
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/vore_RuleCounts
## Save the memo's lines, change the memo, open the file again.
setdata -f /ui/vore_RulesSave.selected -len 1 -t int -vals 0=0;
setdata -f /ui/vore_RulesSave.items -len 1 -t string -vals 0="my rules.txt";
@if -exist /macros/vore_RulesSaveEvent -cmd @vore_RulesSaveEvent:
## A tag editrules does not know: an error, and the counts of the last
## Check are cleared.
setdata -f /ui/vore_Rules -vals 4="IMPUTES: age";
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
getdata /ui/vore_RuleCounts
## Train refuses the table as well, and makes nothing.
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
ls /vore
setdata -f /ui/vore_RulesOpen.selected -len 1 -t int -vals 0=0;
setdata -f /ui/vore_RulesOpen.items -len 1 -t string -vals 0="my rules.txt";
@if -exist /macros/vore_RulesOpenEvent -cmd @vore_RulesOpenEvent:
getdata /ui/vore_Rules
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/vore_RuleCounts
## Six rules under a count of 5: Check and Train refuse the table, and
## the counts are cleared.
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/vore_RuleCounts
setdata -f /ui/vore_RulesOpen.items -len 1 -t string -vals 0="six_rules.txt";
@if -exist /macros/vore_RulesOpenEvent -cmd @vore_RulesOpenEvent:
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
getdata /ui/vore_RuleCounts
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/errormessage
@if -exist /ui/errormessage -cmd @rm /ui/errormessage:
getdata /ui/vore_Counts
## Its count made 6: all six rules are used.
setdata -f /ui/vore_Rules -vals 1="6";
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/vore_RuleCounts
setdata -f /ui/vore_RulesOpen.items -len 1 -t string -vals 0="my rules.txt";
@if -exist /macros/vore_RulesOpenEvent -cmd @vore_RulesOpenEvent:
## UseRules off: nothing edited or marked.
expr -fout /ui/vore_UseRules -expr "false";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
## An empty memo: Check warns.
rm /ui/vore_Rules
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/warningmessage

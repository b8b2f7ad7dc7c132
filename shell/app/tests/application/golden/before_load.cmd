## Start-up as the shell runs it, then every event that needs data clicked
## before any data are loaded: each gives one warning (taken away after it,
## as the shell's pull does) and changes nothing else.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
## Every list control has its entry and every other control its value.
ls -l /ui
getdata /ui/vore_Method
getdata /ui/vore_Colour
## The table of allowed settings: IMP_MEAN (row 3) with and without categories.
echo ${/vore/ok.EDIT_NONE[3]} ${/vore/ok.EDIT_CATEGORIAL[3]}
@if -exist /macros/vore_LoadEvent -cmd @vore_LoadEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_ApplyEvent -cmd @vore_ApplyEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_EvaluateEvent -cmd @vore_EvaluateEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_CheckEvent -cmd @vore_CheckEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
@if -exist /macros/vore_ColourEvent -cmd @vore_ColourEvent:
getdata /ui/warningmessage
@if -exist /ui/warningmessage -cmd @rm /ui/warningmessage:
## Nothing was made and no other message waits.
getdata /ui/errormessage
ls /vore
ls -l /ui

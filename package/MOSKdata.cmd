## MOSKdata.cmd set: loads an example data set of datasets/ into /vore and
## shows it on the application's pages, as the Load button does.
##   runcmd MOSKdata.cmd survey     the survey with its true values and its
##                                  edit rules
##   runcmd MOSKdata.cmd clusters   four clusters, no missing values
## Both code missing values as -9, which goes into the missing code MD.
## The application's macros (vore.cmd) must have run: the shell runs it at
## start. Typed at the console, the pages show the example after the next
## click of any control that runs an event.
@echo -off
@if -notexist /macros/vore_Install -cmd @vore_Message error "The application is not running: runcmd vore.cmd first.":
@if -notexist /macros/vore_Install -cmd @return:
@if -expr "$1" != "survey" AND "$1" != "clusters"; -cmd @vore_Message warning "No such example: choose survey or clusters.":
@if -expr "$1" != "survey" AND "$1" != "clusters"; -cmd @return:
@if -exist /vore/new -cmd @rm -r /vore/new:
@if -exist /vore/new_rowfield -cmd @rm /vore/new_rowfield:
@if -exist /vore/new_cells -cmd @rm -r /vore/new_cells:
@load "datasets/$1.txt" -n /vore/new -md -9 -na
@expr -fout /ui/vore_File -expr "datasets/$1.txt";
@expr -fout /ui/vore_MD -expr "-9";
@vore_Work
@vore_ReadCells /vore/new /ui/vore_File 9
@vore_Install
@if -expr "$1" = "survey"; -cmd @load "datasets/survey_true.txt" -n /vore/truth:
@if -expr "$1" = "survey"; -cmd @load "datasets/survey_rules.txt" -n /vore/rules:
@if -expr "$1" = "survey"; -cmd @expr -fout /ui/vore_Truth -expr "datasets/survey_true.txt";:
@vore_ShowRules
@vore_ShowFrames

## MOSKdata.cmd set: loads an example data set of datasets/ into /vore and
## shows it on the application's pages, as the Load button does.
##   runcmd MOSKdata.cmd survey     the survey (missing values -9) with its
##                                  true values and its edit rules
##   runcmd MOSKdata.cmd clusters   four clusters, no missing values
## The application's macros (vore.cmd) must have run: the shell runs it at
## start.
@echo -off
@if -notexist /macros/vore_Install -cmd @vore_Message error "The application is not running: runcmd vore.cmd first.":
@if -notexist /macros/vore_Install -cmd @return:
@if -expr "$1" != "survey" AND "$1" != "clusters"; -cmd @vore_Message warning "No such example: choose survey or clusters.":
@if -expr "$1" != "survey" AND "$1" != "clusters"; -cmd @return:
@if -exist /vore/new -cmd @rm -r /vore/new:
@load "datasets/$1.txt" -n /vore/new
@expr -fout /ui/vore_File -expr "datasets/$1.txt";
@if -expr "$1" = "survey"; -cmd @expr -fout /ui/vore_MD -expr "-9";:
@vore_Install
@if -expr "$1" = "survey"; -cmd @load "datasets/survey_true.txt" -n /vore/truth:
@if -expr "$1" = "survey"; -cmd @load "datasets/survey_rules.txt" -n /vore/rules:
@if -expr "$1" = "survey"; -cmd @expr -fout /ui/vore_Truth -expr "datasets/survey_true.txt";:
@vore_ShowRules

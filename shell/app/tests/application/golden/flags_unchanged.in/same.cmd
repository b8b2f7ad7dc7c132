## same.cmd: the macro train_twice file: the file loaded, trained as the
## boxes are and saved as a.txt, trained again with both flag boxes ticked
## and saved as b.txt (the boxes then unticked again); /same is 1 when
## the two files hold the same cells, line of names too, else 0.
BeginMacro train_twice
@echo -off
@expr -fout /ui/vore_FlagErrors -expr "false";
@expr -fout /ui/vore_ImputeFlagged -expr "false";
@vore_TrainEvent
@setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="a.txt";
@vore_SaveDataEvent
@expr -fout /ui/vore_FlagErrors -expr "true";
@expr -fout /ui/vore_ImputeFlagged -expr "true";
@vore_TrainEvent
@setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="b.txt";
@vore_SaveDataEvent
@expr -fout /ui/vore_FlagErrors -expr "false";
@expr -fout /ui/vore_ImputeFlagged -expr "false";
@if -exist /s -cmd @rm -r /s:
@md /s
@load a.txt -n /s/a -raw -noheader -delim 9
@load b.txt -n /s/b -raw -noheader -delim 9
@ls -fr /s/a -f -fout /s/names
@len -n /s/names -fout /s/n
@expr -fout /s/differ -expr 0;
@expr -fout /s/i -expr 0;
@while -expr '/s/i' < ${/s/n}; -cmd @same_column \${/s/names[${/s/i}]}\: -loop @expr -fout /s/i -expr '/s/i' + 1;:
@if -exist /same -cmd @rm /same:
@expr -fout /same -expr ${/s/differ} = 0;
EndMacro

## same_column name: the cells of that column of a.txt and b.txt that
## differ join /s/differ.
BeginMacro same_column
@expr -fout /s/d -expr ('/s/a.$1' != '/s/b.$1') ? 1 : 0;
@mvalcnt -f /s/d -fout /s/k -md 1
@expr -fout /s/differ -expr '/s/differ' + ${/s/k};
@rm /s/d
@rm /s/k
EndMacro

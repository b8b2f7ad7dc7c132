## count.cmd: the macro count_replaced kinds: the values the training
## replaced (/vore/completed against /vore/data, as loaded) counted by the
## error the file kinds gives each cell (0 none, 1 x10, 2 sign flipped, 3
## two digits swapped, 4 another field's value), into the line /c/line.
BeginMacro count_replaced
@echo -off
@if -exist /c -cmd @rm -r /c:
@if -exist /k -cmd @rm -r /k:
@load $1 -n /k
@md /c
@ls -fr /k -f -fout /c/names
@len -n /c/names -fout /c/n
@expr -fout /c/i -expr 0;
@while -expr '/c/i' < ${/c/n}; -cmd @count_field \${/c/i}\: -loop @expr -fout /c/i -expr '/c/i' + 1;:
@expr -fout /c/k -expr 0;
@while -expr '/c/k' <= 4; -cmd @count_kind \${/c/k}\: -loop @expr -fout /c/k -expr '/c/k' + 1;:
@expr -fout /c/line -expr "x10 ${/c/hit1} of ${/c/all1}, sign ${/c/hit2} of ${/c/all2}, digits ${/c/hit3} of ${/c/all3}, other field ${/c/hit4} of ${/c/all4}; correct values replaced ${/c/hit0} of ${/c/all0}";
EndMacro

## count_field i: field i of /k, its cells replaced by kind into the frames
## /c/hitk0../c/hitk4 and its cells by kind into /c/allk0../c/allk4.
BeginMacro count_field
@expr -fout /c/f -expr "${/c/names[$1]}";
@expr -dout /c/allk0 -fout ${/c/f} -expr ('/k.${/c/f}' = 0) ? 1 : 0;
@expr -dout /c/hitk0 -fout ${/c/f} -expr ('/k.${/c/f}' = 0 AND '/vore/completed.${/c/f}' != '/vore/data.${/c/f}') ? 1 : 0;
@expr -dout /c/allk1 -fout ${/c/f} -expr ('/k.${/c/f}' = 1) ? 1 : 0;
@expr -dout /c/hitk1 -fout ${/c/f} -expr ('/k.${/c/f}' = 1 AND '/vore/completed.${/c/f}' != '/vore/data.${/c/f}') ? 1 : 0;
@expr -dout /c/allk2 -fout ${/c/f} -expr ('/k.${/c/f}' = 2) ? 1 : 0;
@expr -dout /c/hitk2 -fout ${/c/f} -expr ('/k.${/c/f}' = 2 AND '/vore/completed.${/c/f}' != '/vore/data.${/c/f}') ? 1 : 0;
@expr -dout /c/allk3 -fout ${/c/f} -expr ('/k.${/c/f}' = 3) ? 1 : 0;
@expr -dout /c/hitk3 -fout ${/c/f} -expr ('/k.${/c/f}' = 3 AND '/vore/completed.${/c/f}' != '/vore/data.${/c/f}') ? 1 : 0;
@expr -dout /c/allk4 -fout ${/c/f} -expr ('/k.${/c/f}' = 4) ? 1 : 0;
@expr -dout /c/hitk4 -fout ${/c/f} -expr ('/k.${/c/f}' = 4 AND '/vore/completed.${/c/f}' != '/vore/data.${/c/f}') ? 1 : 0;
EndMacro

## count_kind k: the sums over every field, /c/hitK and /c/allK.
BeginMacro count_kind
@fldsum -d /c/hitk$1 -dout /c/hs$1 -fout s
@fldsum -d /c/hs$1 -dout /c/ht$1 -fout s
@expr -fout /c/hit$1 -expr INT(${/c/ht$1.s});
@fldsum -d /c/allk$1 -dout /c/as$1 -fout s
@fldsum -d /c/as$1 -dout /c/at$1 -fout s
@expr -fout /c/all$1 -expr INT(${/c/at$1.s});
EndMacro

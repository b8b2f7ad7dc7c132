## plant.cmd: the macro plant_and_check file field: the clean file with
## four values of the field spoiled, in the records at a fifth, two, three
## and four fifths of the file: 99999, -99999 and two values x10; the
## field's values in the records after the first three are gaps (-9). The
## spoiled file is loaded and trained with both flag boxes ticked and
## saved with its 0/1 fields; the line /c/line then says how many spoiled
## values were replaced and marked, how many correct values were replaced,
## and how many of the values put in (over the spoiled ones, the gaps and
## the correct ones) lie outside their field's range in the clean file.
BeginMacro plant_and_check
@echo -off
@if -exist /c -cmd @rm -r /c:
@md /c
@load $1 -n /c/clean
@copy /c/clean /c/spoiled
@serie -d /c/clean -fout /c/row
@len -n /c/row -fout /c/n
@expr -fout /c/r1 -expr INT(${/c/n} / 5);
@expr -fout /c/r2 -expr INT(2 * ${/c/n} / 5);
@expr -fout /c/r3 -expr INT(3 * ${/c/n} / 5);
@expr -fout /c/r4 -expr INT(4 * ${/c/n} / 5);
@expr -fout /c/planted -expr '/c/row' = ${/c/r1} OR '/c/row' = ${/c/r2} OR '/c/row' = ${/c/r3} OR '/c/row' = ${/c/r4};
@expr -fout /c/gap -expr '/c/row' = ${/c/r1} + 1 OR '/c/row' = ${/c/r2} + 1 OR '/c/row' = ${/c/r3} + 1;
@expr -dout /c/spoiled -fout $2 -expr ('/c/row' = ${/c/r1}) ? '/c/clean.$2' * 0 + 99999 : (('/c/row' = ${/c/r2}) ? '/c/clean.$2' * 0 - 99999 : (('/c/planted' = 1) ? '/c/clean.$2' * 10 : (('/c/gap' = 1) ? '/c/clean.$2' * 0 - 9 : '/c/clean.$2')));
@save /c/spoiled -o spoiled.txt -t text
@expr -fout /ui/vore_File -expr "spoiled.txt";
@vore_LoadEvent
@vore_TrainEvent
@if -exist /ui/questionmacro -cmd @vore_Train:
@if -exist /ui/questionmacro -cmd @rm /ui/questionmacro:
@setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="saved.txt";
@vore_SaveDataEvent
@load saved.txt -n /c/saved
@expr -fout /c/hit -expr '/c/planted' = 1 AND '/vore/completed.$2' != '/vore/data.$2';
@expr -fout /c/mark -expr '/c/planted' = 1 AND '/c/saved.$2_imputed' = 1;
@mvalcnt -f /c/hit -fout /c/nhit -md 1
@mvalcnt -f /c/mark -fout /c/nmark -md 1
@ls -fr /c/clean -f -fout /c/names
@len -n /c/names -fout /c/nfields
@expr -fout /c/wrong -expr 0;
@expr -fout /c/outside -expr 0;
@expr -fout /c/i -expr 0;
@while -expr '/c/i' < ${/c/nfields}; -cmd @check_field $2 \${/c/i}\: -loop @expr -fout /c/i -expr '/c/i' + 1;:
@expr -fout /c/line -expr "$1 $2: spoiled values replaced ${/c/nhit} of 4, marked ${/c/nmark} of 4; correct values replaced ${/c/wrong}; values put in outside the clean range ${/c/outside}";
EndMacro

## check_field spoiled i: field i's correct values the training replaced
## join /c/wrong; its values the training put in that lie outside the
## clean file's range of the field join /c/outside.
BeginMacro check_field
@expr -fout /c/f -expr "${/c/names[$2]}";
@if -exist /c/range -cmd @rm -r /c/range:
@select /c/one -f /c/clean.${/c/f}
@fldstat -d /c/one -dout /c/range -min -max
@rm -r /c/one
@expr -fout /c/put -expr '/vore/completed.${/c/f}' != '/vore/data.${/c/f}';
@expr -fout /c/changed -expr '/c/put' = 1 AND '/vore/data.${/c/f}' != -9 AND NOT ("${/c/f}" = "$1" AND '/c/planted' = 1);
@expr -fout /c/away -expr '/c/put' = 1 AND ('/vore/completed.${/c/f}' < ${/c/range.min} OR '/vore/completed.${/c/f}' > ${/c/range.max});
@if -exist /c/k -cmd @rm /c/k:
@mvalcnt -f /c/changed -fout /c/k -md 1
@expr -fout /c/wrong -expr '/c/wrong' + ${/c/k};
@rm /c/k
@mvalcnt -f /c/away -fout /c/k -md 1
@expr -fout /c/outside -expr '/c/outside' + ${/c/k};
@rm /c/k
@rm /c/put
@rm /c/changed
@rm /c/away
EndMacro

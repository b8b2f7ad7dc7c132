# Every reported error prints its code's line and then, two blanks in, a line
# that names what is wrong. One line of each kind.
load d.txt
loadimg sq.gif sq
# The word lookup and command files.
lod d.txt
runcmd nosuch.cmd
# Files read and written: the file and the system's reason.
load nosuch.txt
load .
save d -o nosuchdir/d.txt
loadimg nosuch.gif
loadimg notgif.gif
loadm -in nosuch.txt -out m
loadm -in /dev/zero -out m
saveimg sq nosuchdir/sq.gif
# The option reader: unknown options and words, missing and invalid values,
# required options and arguments; a value the policy ignores is a warning.
load d.txt -bogus 3
cwd a b
fldquar -d d -fout
fldquar -d d -fout q -v abc
filter -in sq -out f -rad -1
fldquar -d d
load
load d.txt -n
somtr -sout m -l 3
# Names: not found, of another kind, taken; fields of an expression.
fldstat -d nosuch -dout s -min
fldstat -d d.x -dout s -min
save nosuch -o nosuch.txt
loadimg sq.gif d
expr -fout e -expr 'd.z' + 1;
expr -fout e -expr 'd' + 1;
# Names that do not fit: two columns named alike once "_" replaces blanks
# and dots, a field name beyond the limit with its frame's.
load alike.txt
load long.txt -n data
# Expressions: a whole-number result beyond 32 bits, at a record of a field.
expr -fout e -expr 2147483647 + 1;
setdata -f big.v -len 3 -t int -vals 0=1 1=2147483647 2=3;
expr -fout e -expr 'big.v' * 2;
expr -fout e -expr SQRT(-1);
# The entry the engine cannot run without.
rm /sys
rm -r /sys
# Images of a kind a word does not take, and the conversion that helps.
cnvimg -in sq -out g -gray
cnvimg -in sq -out tc -true
saveimg g
saveimg tc
photohisto sq
threshold -in tc -out t -val 3
# The edge words' operators.
grad -in sq -out e -mask 1
log -in sq -out e -mask 4
# Inside a command file the failing line is named after the detail.
runcmd fails.cmd

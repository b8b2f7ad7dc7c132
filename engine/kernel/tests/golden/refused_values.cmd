# A value the word cannot read is refused with a line that names it, never
# taken as something else.
# An option without its value does not take the next option as one; a file
# name does not go missing before the options.
load d.txt -n -md 5
load -n x
fldstat -d -dout s -min
# Numbers the loader and the writer read.
load d.txt -n a -delim 999
load d.txt -n a -md abc
load d.txt -n a -start 1
load d.txt -n a -start 2 -end 1
load d.txt -n a -fields x
load d.txt -n a -md -9 -na
load d.txt -n d
save d -t bogus
save d -t old -o d.old
save d -decimals many -o d2.txt
fldstat -d d -dout s -md abc -min
# A whole number written with a point or an exponent, which reads as a
# number elsewhere, is told to be digits only.
load d.txt -n a -md 1e1
load d.txt -n a -start 1e0 -end 2
setdata -f w.i -vals 0=1e3; -len 1 -t int
# A field of another length than its frame's records names both.
expr -dout d -fout k -expr 5;
expr -dout d -fout x -expr 5;
# Directories named.
cd /nothere
ls nothere
# Words that read their options themselves name them as the reader does.
ls d nothere
ls d -fout
if -exist d -cmd echo yes: -zzq
if -exist d -file d.txt -cmd echo yes:
if -exist d
while -expr 0;
stop -zzq
# The line's own grammar: a list option's end, a quote.
expr -fout e -expr 'd.x' + 1
expr -fout e -expr
echo "open
# Expressions: a field without its quotes, a number whose exponent has no
# digits; one with its digits is a float.
expr -fout e -expr d.x + 1;
expr -fout e -expr 'd.x' + 1e;
expr -fout e -expr 'd.x' + 2.5E-4;
ls

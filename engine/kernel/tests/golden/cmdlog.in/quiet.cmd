## quiet.cmd: a word that warns, run with echo off.
@echo -off
@setdata -f words.w -len 2 -t string -vals 0=a 1=b;
@fldstat -d words -dout stat -min

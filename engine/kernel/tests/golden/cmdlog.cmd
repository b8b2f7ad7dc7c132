cmdlog -o first.log
echo to the first log
mkdir zz
ls -l /zz
expr -fout one -expr 1;
getdata one
cmdlog -o second.log
echo to the second log
cmdlog -off
echo to no log
cmdlog -o
echo the previous file again
cmdlog -off
cmdlog
cmdlog -x
cmdlog -o no/such/folder/log
echo the console still prints
cmdlog -o second.log
cmdlog -o no/such/folder/log
echo still to the second log
cmdlog -off
cmdlog -fout said -cmd runcmd quiet.cmd:
getdata said
cmdlog -fout missed -cmd @load nosuch.txt:
getdata missed
cmdlog -fout said -cmd echo taken:
cmdlog -fout nothing -cmd @expr -fout n -expr 1;:
ls
cmdlog -fout said2
cmdlog -fout said2 -x

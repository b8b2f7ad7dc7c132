opsys -fout os
if -exist os -cmd echo os exists: -else echo no os:
if -exist nosuch -cmd echo yes: -else echo no such entry:
if -notexist nosuch -cmd echo nothing has that name: -cmd2 echo and a second line:
if -file present.txt -cmd echo a readable file:
if -file out -cmd echo yes: -else echo a directory is no file:
if -create out/new.txt -cmd echo can be created:
if -create present.txt -cmd echo yes: -else echo exists already:
if -create nodir/new.txt -cmd echo yes: -else echo no such directory:
if -create new.txt -cmd echo in the working directory:
if -exist os -cmd nosuchword: -else echo not reached:
if -exist os -cmd stop:
if -cmd echo x:
if -exist os
if -exist os -file present.txt -cmd echo x:
if -exist os -cmd echo x: -bogus
if -exist os -cmd echo x: -else

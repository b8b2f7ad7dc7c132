if -expr 1; -cmd echo a:
if -expr 0; -cmd echo a: -else echo else line:
if -expr 2 > 1 AND "ab" BEGINS "a"; -cmd echo true: -cmd2 echo second:
if -expr 1.5; -cmd echo a:
if -expr "text"; -cmd echo a:
opsys -fout os.name
if -expr 'os.name' = "Linux"; -cmd echo the field holds ${os.name}:
if -expr 'nosuchfield' = 1; -cmd echo a:
if -expr $1; -cmd echo a:
if -expr 1; -file x -cmd echo a:

echo in the file
while -expr 1; -cmd stop:
echo not reached

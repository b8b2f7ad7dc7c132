while -expr 1; -cmd return:
echo not reached

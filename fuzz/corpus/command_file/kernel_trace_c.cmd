echo in c
nosuchword here
echo not reached

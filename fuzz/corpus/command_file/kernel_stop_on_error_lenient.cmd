stop -off
echo first
nosuchword
echo second
stop -on
nosuchword
echo not reached

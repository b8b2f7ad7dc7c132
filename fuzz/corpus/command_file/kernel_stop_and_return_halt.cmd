echo one
stop
echo two

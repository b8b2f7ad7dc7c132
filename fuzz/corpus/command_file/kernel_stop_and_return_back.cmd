echo before
return
echo after

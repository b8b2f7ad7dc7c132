echo before
fldquar -d d -v 50
echo after

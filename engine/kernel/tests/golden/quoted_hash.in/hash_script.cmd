echo "issue #12" # the comment begins at this hash
getdata "h.a#b" # and here

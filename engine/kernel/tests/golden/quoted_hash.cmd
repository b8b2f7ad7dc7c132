# A "#" inside double quotes is text, not the start of a comment, on a
# command line and in a command file; outside quotes it begins one.
echo "issue #12"
load hash.txt -n h
getdata "h.a#b"
getdata h.c # a comment
runcmd hash_script.cmd

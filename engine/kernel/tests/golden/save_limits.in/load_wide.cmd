# Loading 10001 fields names each: quietly
echo -off
load wide.txt -n widetext
load wide.row -n widerow

## left.cmd: the names in the working folder that begin with ".vore-save"
## or ".ril-save" (what a save makes beside the file it writes), sorted,
## into the field /leftnames; "none" when there are none.
@echo -off
@if -exist /left -cmd @rm -r /left:
@if -exist /leftnames -cmd @rm /leftnames:
@if -exist /listed -cmd @rm /listed:
@shellls -path . -fout /listed -sort
@select /all -f /listed
@selrec -d /all -dout /left -expr ('/all.listed' SUBSTR 0 : 10) = ".vore-save" OR ('/all.listed' SUBSTR 0 : 9) = ".ril-save";
@rm -r /all
@if -exist /left.listed -cmd @copy -f /left.listed /leftnames: -else @setdata -f /leftnames -len 1 -t string -vals 0=none;:

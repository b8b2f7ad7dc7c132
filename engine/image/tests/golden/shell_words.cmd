# Function texts: a text with blanks is quoted.
funcname -s "plot(x, y)" -fout n
viewdata n
funcparam -s "plot(x, y)" -fout p -i 1
viewdata p
funcparam -s "plot(x, y)" -fout p2 -i 2
funcparam -s "f( a , b )" -fout q -i 0
viewdata q
# Listings, sorted by bytes: "." and ".." first, digits before capitals.
shellls -path tree -fout all -sort
viewdata all
shelllsdir -path tree/ -fout dirs -sort
viewdata dirs
shelllsfile -path tree -fout files -sort
viewdata files
# No subfolder: no field, answer 0.
shelllsdir -path tree/sub/deeper -fout none
ls
# Trees copied byte for byte, then emptied.
shellmkdir -path ./ -dir copy
shellcpall -srcpath tree -destpath copy -r
shelllsfile -path copy/sub -fout copied -sort
viewdata copied
shellmkdir -path . -dir flat
shellcpall -srcpath tree -destpath flat
shelllsdir -path flat -fout flatdirs
shellrmall -path flat
shellls -path flat -fout flatleft -sort
viewdata flatleft
shellrmdir -path . -dir flat
# Failures of the file system answer -133, with a line that says what
# failed and the system's reason.
shellcp -srcpath tree -destpath tree/ -file bytes.bin
shellcp -srcpath tree -destpath nowhere -file bytes.bin
shellcpall -srcpath tree -destpath tree/sub -r
shellrmdir -path . -dir tree
shellrmall -path nowhere
shellmkdir -path . -dir out
shellcp -srcpath tree -destpath out -file bytes.bin
shellmkdir -path . -dir out
shellmkdir -path nowhere -dir out
shellrmdir -path . -dir nowhere
shellrm -path . -file nothing.txt
shellrm -path . -file out
shellsetcwd -path nowhere
shellls -path nowhere -fout none
shellcp -srcpath nowhere -destpath out -file bytes.bin

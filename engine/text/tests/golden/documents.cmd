# Documents over several lines: words with their sentences and gaps, attributes per document
loadtext docs.txt -dout w -aout a -asis 21 -astxt 0 -sep 59
getdata w.doc
getdata w.sen
getdata w.word
getdata w.punct
getdata a.doc
getdata a.id
getdata a.title
# CR LF line ends, and a last line without one; -sen ends sentences only at . ! ? : ;
loadtext crlf.txt -dout c -aout ca -asis 1 -astxt 0 -sep 59 -sen
getdata c.word
getdata c.sen
getdata c.punct
getdata ca.id
# Refusals: an existing table, a missing file, too many separators, no file name, -asis without -aout
loadtext docs.txt -dout w -astxt 0 -sep 59
loadtext nosuch.txt -dout v -astxt 0 -sep 59
loadtext bad.txt -dout v -astxt 1 -sep 59
loadtext
loadtext docs.txt -dout v -astxt 0 -sep 59 -asis 1
# One text of the command line: every cut is a record, the empty first one too
instext -dout t -text . Hello, world: "quoted" U.S.A. 3.14;
getdata t.word
getdata t.sen
getdata t.punct
instext -dout u -text . Hello, world: "quoted" U.S.A. 3.14; -sen
getdata u.sen
# UTF-8 letters are letters; lines that end in CR alone; UTF-16 and one name for both tables are refused
loadtext de.txt -dout de -astxt 0 -sep 9
getdata de.word
getdata de.punct
loadtext mac.txt -dout mac -aout maca -asis 0 -astxt 1 -sep 59
getdata mac.word
getdata maca.id
loadtext utf16.txt -dout u16 -astxt 0 -sep 9
loadtext de.txt -dout x -aout x -asis 0 -astxt 0 -sep 9

# Strings that look like numbers come back as the same strings from tab
# text: the save quotes them, and load keeps a quoted cell text unless it
# is a number as programs write numbers. Each field holds such strings
# alone, so nothing else makes it a string field.
setdata -f t.zip -vals 0=007 1=01234; -len 2 -t string
setdata -f t.sci -vals 0=1e3 1=-1.5e-2; -len 2 -t string
setdata -f t.neg -vals 0=-0 1=-; -len 2 -t string
setdata -f t.half -vals 0=.5 1=inf; -len 2 -t string
setdata -f t.none -vals 0=""; -len 2 -t string
setdata -f t.mixed -vals 0=1.5 1=x; -len 2 -t string
save t -t text -o t.txt
load t.txt -n back
ls -fr back -t
getdata back
save t -t tab -o t.tab
load t.tab -n backtab
ls -fr backtab -t
getdata backtab.zip
# Strings that all read as numbers written as programs write them load as
# numbers, quoted or not: tab text refuses them, naming the field; ril
# keeps them strings.
setdata -f n.ids -vals 0=1 1=2.5; -len 2 -t string
save n -t text -o n.txt
# A whole number beyond 32 bits makes a column of whole numbers text, but
# beside a number with a point the column is float.
setdata -f w.ids -vals 0=3000000000 1=2.5; -len 2 -t string
save w -t text -o w.txt
setdata -f w2.ids -vals 0=3000000000 1=2; -len 2 -t string
save w2 -t text -o w2.txt
load w2.txt -n w2back
ls -fr w2back -t
save n -t tab -o n.tab
save n -o n.dat
load n.dat -n nback
ls -fr nback -t
# A text holding a line break or a tab is written quoted in tab text, as
# load reads a quoted cell over its line breaks, and comes back as it was;
# ril and row cannot hold it
load breaks.txt -n br
save br -t text -o br.txt
save br -t tab -o br.tab
load br.txt -n brtext
load br.tab -n brtab
expr -dout brtext -fout same -expr 'brtext.note' = 'br.note';
getdata brtext.same
expr -dout brtab -fout same -expr 'brtab.note' = 'br.note';
getdata brtab.same
getdata brtext.note
save br -o br.dat
save br -t row -o br.row
# A CR before a line break would be dropped with the line end: refused
load crlf.txt -n cr
save cr -t text -o cr.txt
# A first field named as a format's first line begins is written quoted,
# so load takes the file for tab text
setdata -f hd.begin_hdr -len 2 -t float -vals 0=1.5 1=2;
setdata -f hd.x -len 2 -t int -vals 0=3 1=4;
save hd -t text -o hd.txt
load hd.txt -n hdback
getdata hdback
# so is a first cell that begins the file without a names line, raw too
setdata -f hn.v -len 2 -t string -vals 0=ril_vdata 1=x;
save hn -t text -noheader -o hn.txt
load hn.txt -n hnback -noheader
getdata hnback.var1
save hn -t text -noheader -raw -o hnraw.txt
load hnraw.txt -n hnrawback -noheader
getdata hnrawback.var1
# Tab text loads blanks, commas and backslashes in a name as "_": two
# names that would meet refuse the save, naming both
setdata -f nm.a,b -len 1 -t int -vals 0=1;
setdata -f nm.a_b -len 1 -t int -vals 0=2;
save nm -t text -o nm.txt
# Formats that split names at white space refuse a name holding any (a
# vertical tab, a form feed), as they refuse a blank; tab text keeps it
load vtab.txt -n vt
save vt -t row -o vt.row
save vt -t old -o vt.old
save vt -o vt.dat
save vt -t text -o vt.txt
load vt.txt -n vtback
ls -fr vtback
# A class whose name holds a blank is refused as a class
setdata -f p.g -vals 0="two words" 1=b; -len 2 -t string
select key -f p.g
uniq -d key -cout groups
save groups -o g.cld
# Without a line of names a refusal names the field's column too, and what
# its first record writes on the file's first line
setdata -f nh.var1 -vals 0=id 1=x; -len 2 -t string
setdata -f nh.var2 -vals 0=12 1=7; -len 2 -t string
save nh -t text -noheader -o nh.txt

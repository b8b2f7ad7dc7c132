# load -raw: every cell a text as the file writes it, quotes and all; save
# -raw writes such texts back as they stand and -noheader leaves out the
# line of names, so the two carry a file's cells over unchanged.
# R's write.csv with a byte-order mark and CR LF line ends; -noheader makes
# the names line record 0.
load r.csv -n cells -raw -noheader -delim 44
ls -fr cells -t
getdata cells.var1
getdata cells.var2
getdata cells.var3
getdata cells.var4
getdata cells.var5
# Under its names line the same cells are records from 0.
load r.csv -n named -raw -delim 44
ls -fr named -t
getdata named.age
# Back as tab text: each cell as it stands, the names line the file's own,
# lines ending in LF.
save cells -o r_cells.txt -t text -raw -noheader
load r_cells.txt -n again -raw -noheader
expr -fout same -expr '/again.var1' = '/cells.var1' AND '/again.var2' = '/cells.var2' AND '/again.var3' = '/cells.var3' AND '/again.var4' = '/cells.var4' AND '/again.var5' = '/cells.var5';
getdata same
# Read as values, the file written back holds the data R wrote: numbers
# are numbers, texts lose their quotes.
load r_cells.txt -n values -md -9 -na
ls -fr values -t
getdata values.note
# The engine's own tab text, a TAB after every value.
save cells -o r_cells.tab -t tab -raw -noheader
# A quoted TAB stays inside its cell.
load tabs.txt -n t -raw
getdata t.a
save t -o tabs_back.txt -t text -raw
# Without -raw a field of number texts is refused, with -raw it is written
# and loads back as numbers.
setdata -f n.v -len 2 -t string -vals 0=1.50 1=8;
save n -o n_refused.txt -t text
save n -o n.txt -t text -raw
load n.txt -n nback
ls -fr nback -t
# Texts that would not read back as one cell as they stand (a TAB outside
# quotes, as a comma file may hold one; a quote that does not close) are
# written quoted, their quotes doubled, and load back as those texts.
load split.csv -n split -raw -delim 44
save split -o split.txt -t text -raw
load split.txt -n splitback
getdata splitback.a
expr -dout open -fout v -expr '/cells.var5' SUBSTR 0 : 3;
getdata open.v
save open -o open.txt -t text -raw
load open.txt -n openback
getdata openback.v
# What -raw and -noheader go with.
load r.csv -n nope -raw -md -9 -delim 44
save cells -o r_cells.dat -raw
save cells -o r_cells.dat -noheader -t ril
setdata -f d.x -len 1 -t int -vals 0=1;
save d -o d.dat
load d.dat -n draw -raw

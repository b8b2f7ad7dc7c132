# Files whose first column holds row names. A frame's index under an empty
# name, as data-frame libraries write it, becomes _field0 like any unnamed
# column.
load index.csv -delim 44
ls -fr index -t
getdata index._field0
getdata index.name
# A names line one name short of every record: the first column holds row
# names, kept as _rownames (a line says so), and the names belong to the
# columns after it.
load cars.txt -delim 32
ls -fr cars -t
getdata cars
load numbered.txt -delim 32 -md -9 -na
ls -fr numbered -t
getdata numbered
# Only when every record holds the one value more: a ragged file keeps its
# names, and a warning tells the values past its last field.
load ragged.txt -delim 32
ls -fr ragged -t
# The engine's tab text ends every value with a TAB: no row names there.
save index -t tab -o index.tab
load index.tab -n back
ls -fr back -t
# -fields counts the row names' column: it keeps the file's first columns,
# the row names under _rownames and each value under its own name; so in
# R's write.table with blanks and with tabs.
load r_default.txt -n r2 -fields 2
ls -fr r2 -t
getdata r2
load r_tab.txt -n rt3 -fields 3 -md -9 -na
ls -fr rt3 -t
getdata rt3
load r_tab.txt -n rt_all -fields 9 -md -9 -na
ls -fr rt_all -t

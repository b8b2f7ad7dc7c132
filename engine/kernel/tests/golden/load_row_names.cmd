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

# Numbers as other programs write them read as numbers: padded with blanks
# to a width (numpy's savetxt with fmt '%8.3f'), with a "+", R's Inf and
# -Inf, Java's Infinity, and, quoted, small numbers as JavaScript and Java
# write them ("1e-7", "1.0E-7").
load numpy_padded.csv -delim 44
ls -fr numpy_padded -t
getdata numpy_padded
load r_inf.csv -delim 44 -md -9 -na
ls -fr r_inf -t
getdata r_inf
load signed.txt
ls -fr signed -t
getdata signed
load quoted_small.csv -delim 44
ls -fr quoted_small -t
getdata quoted_small.v
# numpy's names line begins "# ", which is no part of the first name; a
# column named "#" stays so.
load numpy_names.txt
ls -fr numpy_names -t
getdata numpy_names.a
load hash_column.txt
ls -fr hash_column -t
# Decimal commas make a column text: the warning names the cell and what
# to do.
load decimal_comma.csv -delim 59
ls -fr decimal_comma -t

# Loads that read a file otherwise than its writer meant say so.
# A names line with commas or semicolons that makes one field names -delim.
load cars.csv
ls -fr cars -t
load semi.csv
# Without a names line there is none to hint at.
load cars.csv -n rows -noheader
# Split at the commas: "NA" makes mpg a text field; the warning names it,
# the line and the cell.
load cars.csv -n c2 -delim 44
ls -fr c2 -t
# Two cells make mpg text; code holds mostly texts and is a text field.
load gaps.txt
ls -fr gaps -t
# A warning quotes a cell's line break written out, on one line.
load break_cell.txt
# pandas writes missing values as NULL (na_rep='NULL'), as SQL exports do:
# a column of numbers and NULL, of two records too, and one of NULL alone
# are read as text with a warning; -na reads NULL as missing.
load pandas_null.csv -delim 44
ls -fr pandas_null -t
load pandas_null.csv -n nulls -delim 44 -md -9 -na
ls -fr nulls -t
getdata nulls
# pandas' other missing words: "null" (as JavaScript and Java print a
# null, pandas' na_rep='null'), "None", "N/A" and "n/a" make a column text
# with the -na hint, and -na reads them as missing; a column of two empty
# cells, 6 and null is an int column then.
load pandas_nulls.csv -delim 44
ls -fr pandas_nulls -t
load pandas_nulls.csv -n nulls_na -delim 44 -md -9 -na
ls -fr nulls_na -t
getdata nulls_na
load pandas_words.csv -delim 44
ls -fr pandas_words -t
load pandas_words.csv -n words_na -delim 44 -md -9 -na
ls -fr words_na -t
getdata words_na
# -na reads a text field's "None" and "NA" as missing too: a warning names
# the field, the first cell and how many.
load categories.tsv -md -9 -na
getdata categories.party
load categories.tsv -n kept -md -9
getdata kept.party
# A names line of numbers alone, as numpy's savetxt writes a file without
# one, is named with -noheader.
load numpy_no_names.txt
ls -fr numpy_no_names -t
load numpy_no_names.txt -n records -noheader
ls -fr records -t

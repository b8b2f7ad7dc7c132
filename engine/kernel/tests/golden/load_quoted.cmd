# Quoted cells as CSV writes them: the quotes are no part of a name or a
# value, "" inside is one quote, a separator inside belongs to the text; a
# quoted number written as programs write numbers is a number, and a quoted
# "" an empty value, missing with -md.
# R's write.csv: an unnamed column of row names, texts and names quoted.
load rcsv.csv -delim 44 -md -9 -na
ls -fr rcsv -t
getdata rcsv
load rcsv.csv -n plain -delim 44
ls -fr plain -t
getdata plain.note
# Every cell quoted, separators inside the quotes.
load semi.csv -delim 59
ls -fr semi -t
getdata semi
# Tab text: quoted names; text after a closing quote goes on the cell and
# makes it text.
load tabs.txt
ls -fr tabs -t
getdata tabs

# numpy's savetxt writes blanks between values and its names line after
# "# ": with -delim 32 the fields are x, y and z, each over its own values.
load savetxt.txt -delim 32
ls -fr savetxt -t
getdata savetxt
# Without -delim such a file is read with blanks as separators too, and a
# line says so; -delim 9 reads it as tab text.
load savetxt_ints.txt
ls -fr savetxt_ints -t
getdata savetxt_ints.c
load savetxt_ints.txt -n whole -delim 9
ls -fr whole -t
# Records that hold fewer values than the names are told: the first such
# line and how many; the cells they lack are empty.
load names_past_values.txt -delim 32
ls -fr names_past_values -t
load short_lines.txt
getdata short_lines.y

# Files split at blanks: a run of blanks is one separator, and blanks at a
# line's start or end separate nothing. numpy's savetxt writing to a width
# ('%8.3f') and lining up signs ('% .4e') loads every value under its name,
# with -delim 32 too, and with -fwhitespace holding a blank.
load width.txt
getdata width
load signs.txt
getdata signs
load width.txt -n given -delim 32
getdata given
setdata -f blank -vals 0=32; -len 1 -t int
load signs.txt -n white -fwhitespace blank
getdata white
load signs.txt -n both -delim 32 -fwhitespace blank
getdata both.x
# Without numpy's "# ": a names line and records that hold no tab and
# split alike at blanks are read so, and a line says so: numpy with
# comments='', R's write.table (quoted names, row names first) and pandas'
# to_csv(sep=' ') (its index first, under a blank).
load no_mark.txt
ls -fr no_mark -t
getdata no_mark.z
load r_table.txt
ls -fr r_table -t
getdata r_table
load pandas.txt
ls -fr pandas -t
getdata pandas.name
# A names line and records that split at blanks, but not alike, are read
# as tab text, with a hint; -delim 32 splits them.
load uneven.txt
load uneven.txt -n split -delim 32
getdata split.z
# numpy's further header lines and its footer, each after "# ", are no
# records.
load comments.txt
ls -fr comments -t
getdata comments

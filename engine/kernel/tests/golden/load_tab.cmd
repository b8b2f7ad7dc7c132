# Names, type inference and empty values of tab text
load names.txt
ls -fr names -t
getdata names
# The same file with CR LF line ends reads alike
load crlf.txt
ls -fr crlf -t
getdata crlf.mixed
# Blanks around a number pad it, with -fwhitespace or without
load ws.txt -n plain
ls -fr plain -t
setdata -f blanks -vals 0=32; -len 1 -t int
load ws.txt -fwhitespace blanks
ls -fr ws -t
getdata ws
# Empty values with and without -md
load md.txt
getdata md
load md.txt -n md2 -md -9999
getdata md2
# "NA", "NaN" and "." read as missing with -na, like empty values and
# the gaps of short lines; without -na they are text (a column of them and
# numbers is a string field, "." alone a float).
load na.txt -n na_plain
ls -fr na_plain -t
load na.txt -md -9 -na
ls -fr na -t
getdata na
load na.txt -n na_alone -na
# Ranges of records, with and without a header line
load ten.txt -start 2 -end 100
getdata ten.r
load ten_nh.txt -noheader -start 2 -end 100
getdata ten_nh
load ten.txt -n mid -start 3 -end 5
getdata mid.sq
load ten.txt -n late -start 10 -end 12
load ten_nh.txt -n nh2 -noheader -start 12 -end 14
# Separator, column limit and ragged lines
load commas.csv -delim 44 -fields 2
getdata commas
load ragged.txt
getdata ragged
load ten.txt -n all -fields 0
ls -fr all
# Whole numbers beyond the int range keep every digit as text (no two
# become one); a float column keeps its type
load wide.txt
ls -fr wide -t
getdata wide
# Blank lines are no records; values past the last field are told
load blank.txt
getdata blank
# A names line that begins with the separator has an empty first name,
# made up as every empty one is (_field0)
load bad_header.txt
# Failures leave no frame
load empty_header.txt
load only_header.txt
load names.txt
load nosuch.txt
ls -d
# Options
load
load ten.txt -n x -start 2
load ten.txt -n x -end 2
load ten.txt -n x -start 5 -end 2
load ten.txt -n x -start -1 -end 2
load ten.txt -n x -fields -1
load ten.txt -n x -bogus
setdata -f cr -vals 0=13; -len 1 -t int
load ws.txt -n x -fwhitespace cr
setdata -f tabcode -vals 0=9; -len 1 -t int
load ws.txt -n x -fwhitespace tabcode
setdata -f big -vals 0=300; -len 1 -t int
load ws.txt -n x -fwhitespace big
load ws.txt -n x -fwhitespace nosuch
load ten.txt -n x -delim 300
load ten.txt -n last -start 8 -end 9 -n
getdata last.r

# Only a complete number is a number: a cell of a sign, a point or an
# exponent mark without its digits ("-", ".", "1e", "-e") makes its column
# text, named by a warning; a number in any complete form stays one.
load marks.txt
ls -fr marks -t
getdata marks.avg
# With -md and -na, "." and "-" are missing values like NA and NaN.
load marks.txt -n coded -md -9 -na
ls -fr coded -t
getdata coded.avg
getdata coded.dash
# Numbers beyond the float range are read as inf, and a warning names the
# field, the line and the number; the words inf, -inf and nan are floats,
# so a saved column of them reads back as floats.
load big.txt
ls -fr big -t
getdata big
save big -t text -o big_back.txt
load big_back.txt -n back
ls -fr back -t
getdata back.x

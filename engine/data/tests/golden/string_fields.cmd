# The field words have no statistics of a string field: 0 stands in its
# place in the result, and a warning names each field so skipped.
setdata -f d.name -vals 0=vw 1=ford 2=fiat; -len 3 -t string
setdata -f d.weight -vals 0=900 1=1500 2=800; -len 3 -t int
fldstat -d d -dout st -min -avg
getdata st
fldmin -d d -fout lo
getdata lo
fldquar -d d -fout q.med
getdata q
cmpquar -d1 d -d2 d -dout rank
getdata rank.name

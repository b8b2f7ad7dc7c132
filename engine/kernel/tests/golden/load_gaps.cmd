# Empty cells of number columns (a data-frame library's missing values, a
# trailing separator) read as 0, as they always have: a warning names each
# field and its count, and -md reads them as missing.
load gaps.csv -delim 44
ls -fr gaps -t
getdata gaps.v
fldstat -d gaps -dout gstat -avg
getdata gstat.avg
load gaps.csv -n coded -delim 44 -md -9
getdata coded.v
# "nan" in any case: a float column's nan is told with its line; with -na
# every case of it is missing.
load nans.csv -delim 44
ls -fr nans -t
getdata nans.x
load nans.csv -n nocode -delim 44 -md -9 -na
ls -fr nocode -t
getdata nocode

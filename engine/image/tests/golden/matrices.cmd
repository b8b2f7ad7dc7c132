# Matrices: the bracketed list, print, the matrix file and their refusals.
matrix m [1, 2; 3, 4]
print m
matrix v [1 2 3 4 5 6 7]
print v -matr -f
matrix wide [1 2 3 4 5; 6 7 8 9 10]
print wide
matrix frame.sub.m [-1.5 .25; 2. 0]
print frame.sub.m
matrix x [1, 2; 3]
matrix y [1, 2; 3, 4, 5, 6]
matrix z []
# A value may have an exponent, as a float is substituted into a line; each
# refusal names what is wrong
matrix e [1e5, -2.5E-3]
savem -in e -out e.txt
# A number beyond the float range is refused, as setdata and loadm refuse
# it; one too small for a float reads as 0, with a warning
matrix big [1e39, 1e-50]
matrix small [1e-50, 2]
print small
matrix -zz
matrix
matrix m3
matrix m3 [1, 2; 3 4x]
matrix m3 [1,, 2]
matrix m3 [1 2
matrix m3 (1 2)
matrix m [5]
savem -in m -out m.txt
savem -in frame.sub.m -out sub.txt
loadm -in m.txt -out m2
print m2
loadm -in cube.txt -out cube
print cube
savem -in cube -out cube_again.txt
loadm -in short.txt -out short
loadm -in negative.txt -out negative
loadm -in missing.txt -out missing
loadm -in kept.txt -out kept
# Each row of values is one line, as savem writes it: a file cut inside
# its last value, a row with a value too many and a last row one short
# are refused, a line naming where and what is missing or extra
loadm -in cut_value.txt -out cut_value
loadm -in long_row.txt -out long_row
loadm -in short_row.txt -out short_row
print long_row
# A value is a whole number of the file's type, named when it is not; a
# value type other than 1 and 2 and a matrix beyond the memory a command
# may take are named too; inf, -inf and nan read back as savem writes them
loadm -in letters.txt -out letters
loadm -in beyond.txt -out beyond
loadm -in wide.txt -out wide
loadm -in type3.txt -out type3
loadm -in huge.txt -out huge
loadm -in nonfinite.txt -out nonfinite
savem -in nonfinite -out nonfinite_again.txt
loadm -in bad_int.txt -out bad_int
# The header is read a line at a time: a dimensions line one number short
# is refused naming it (the first value was read as the last dimension);
# every damaged header line is named with what is wrong with it
loadm -in one_short.txt -out one_short
loadm -in one_short_2d.txt -out one_short_2d
loadm -in blanks_after.txt -out blanks_after
loadm -in no_type.txt -out no_type
loadm -in ndims99.txt -out ndims99
savem -in mistyped -out kept.txt
savem -in m -out no/such/dir/m.txt
print short
print m -x
# print shows int matrices as int fields (cube, above); what it does not
# show is named
setdata -f names -vals 0=a 1=b; -len 2 -t string
print names

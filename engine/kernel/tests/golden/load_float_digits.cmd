# A float field holds 32-bit floats, about 7 significant digits: a number
# with more digits than its float keeps, or one too small that reads as 0,
# is told once per field with the first such value and a count.
load money.txt
getdata money
# Ordinary decimals, and the same numbers as a double's 17 or 19 digits,
# lose nothing a float holds: no warning.
load plain.txt -delim 32
getdata plain.a
# Saved with 9 decimals, every float reads back without a warning.
save money -t text -decimals 9 -o money9.txt
load money9.txt -n back
# The forms writers give floats: fixed decimals, a float's 9 digits, a
# double's 17 digits and numpy's 19 (%.18e). The doubles of 0.1, -0.0025
# and 3 lose nothing in any form, nor does a float's own 9 digits;
# 1234.5678 and 98765.4321 lose digits from 8 digits on, told per field
# with the first and a count.
load forms.txt
getdata forms.e18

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

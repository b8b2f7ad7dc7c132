# pandas' to_csv(sep=' ') writes a gap (NaN, None, "") as an empty cell
# between two blanks: each blank separates there, in the first, a middle
# and the last field and record, the index's cell in front read as row
# names; so plain, with -delim 32, with -md and with -fields.
load pandas_gaps.txt -md -9
getdata pandas_gaps
load pandas_gaps.txt -n given -delim 32 -md -9
getdata given.x
getdata given.name
load pandas_gaps_index.txt -n indexed -md -9
ls -fr indexed -t
getdata indexed
load pandas_gaps_index.txt -n two -md -9 -fields 2
getdata two
# The first gap after the records looked at to tell how blanks separate.
load pandas_late_gap.txt -n late -md -9
getdata late
load pandas_late_gap_index.txt -n late_index -md -9 -delim 32
getdata late_index.x
getdata late_index.z
# Without its names line each record is one too: the names become texts.
load pandas_gaps.txt -n no_names -noheader -md -9
getdata no_names.var1
# R's write.table with na="": row names in front of records with gaps.
load r_rows_na_empty.txt -n r_gaps -md -9
getdata r_gaps
# numpy's savetxt: its default (single blanks, no names) and a width
# ('%8.3f', nan padded like any value), with -noheader, with -delim 32 too.
load numpy_default.txt -n np -noheader
ls -fr np -t
getdata np
load numpy_default.txt -n np32 -noheader -delim 32
getdata np32.var3
load numpy_width_nan.txt -n width -noheader -md -9 -na
getdata width
load numpy_width_nan.txt -n width32 -noheader -delim 32 -md -9 -na
getdata width32.var2
# A one-column file of texts with a blank stays one column.
load one_column.txt -n people
ls -fr people -t
getdata people

# A UTF-8 byte-order mark before the first line, as spreadsheet programs
# write "UTF-8 CSV", is no part of it: the first field keeps its name, and
# the data, class data, matrix and map files that start with one read too.
load bom.csv -delim 44
ls -fr bom -t
expr -dout bom -fout twice -expr 'bom.id' * 2;
getdata bom.twice
save bom -t text -o bom_back.txt
load bom_back.txt -n back
ls -fr back
load bom.dat -n bomdat
ls -fr bomdat
load bom.cld -n bomcld
ls -fr bomcld -t
loadm -in bom.mat -out bommat
print bommat
load bom.som -n bomsom
# A quoted cell may hold line breaks, as CSV allows: its record is read
# whole, with a warning naming where it starts and ends.
load breaks.csv -delim 44
getdata breaks.id
getdata breaks.comment
getdata breaks.score
# A quote that never closes, a NUL byte (as UTF-16 text holds) and lines
# that end in CR alone refuse the file, naming the line or the line ends.
load unclosed.csv -delim 44
load nul.txt
load cr_only.txt
ls -d

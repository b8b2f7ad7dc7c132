# Indicators, fills and frame arithmetic over a survey whose missing values
# carry the code -9, evaluated against the true values.
load survey.txt -n s
load fill.txt -n f
load truth.txt -n t
bmim -d s -dout ind -md -9
save ind -t tab -o ind.txt
fmd -d s -d2 f -dout filled -md -9
save filled -t tab -o filled.txt
mfbs -d s -dout scaled -md -9 -scalar 2.5
save scaled -t tab -o scaled.txt
aftf -d s -d2 f -dout added
save added -t tab -o added.txt
mvalcnt -f s.income -fout nmiss -md -9
getdata nmiss
build_svcld -d s -md -9 -cout holes -clout rows
save holes -o holes.cld
mdatadist -d filled -d2 t -d3 s -fout err -md -9
getdata err
datadist -d filled -d2 t -fout dist
getdata dist
cmp -d s -d2 t -md -9
save t -t tab -o masked.txt
# Bad input: a missing option, frames of different lengths, a bad scalar,
# an output that exists.
bmim -d s
load short.txt -n short
fmd -d s -d2 short -dout x -md -9
mfbs -d s -dout y -scalar 1e
bmim -d s -dout ind -md -9

# Trainings whose layers fill several vector registers and leave lanes over:
# the same weights and errors on every vector path RIL_SIMD names (the
# tests golden.engine.methods.simd_paths.* run this file under each).
srand 3
gen -U -1 1 -dout x -s 40 -dim 11
gen -U 0 1 -dout t -s 40 -dim 2
select t1 -f t.F0
# 37 sigmoids: 32 side by side and 5 over; 40 records.
mbp -di x -do t1 -net 2 37 1 -types s l -nout net -em 30 -bs 0.5 -mom 0.5 -ef errors
viewdata net.Weights1
viewdata errors.TrainError
select w0 -f net.Weights0
fldsum -d w0 -dout sums -fout sum
viewdata sums.sum
# tanh, then 9 sigmoids, then 2 linear outputs, by the sign rule.
rprop -di x -do t -net 3 20 9 2 -types t s l -nout net3 -em 20 -ef errors3
viewdata net3.Weights2
viewdata errors3.TrainError

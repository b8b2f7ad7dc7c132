# Letter models of a word table: per word, over all words, second order
instext -dout w -text the cat sat on the mat, at 3-d;
codeprob -f w.word -dout cp -aout st.avg
ls -fr cp -f
getdata cp.space_t
getdata cp.num_punct
getdata st.avg
textprob -f w.word -dout tp -aout st.avg2
ls -fr tp -f
getdata tp.t
text3dprob -f w.word -dout t3
getdata t3.f3119
# Typical strings: the summary goes to stdout before each string
prob2str -d tp -fout gen.s
getdata gen.s
prob2str -d tp -fout gen.held -avg 8
getdata gen.held
3d2str -d t3 -fout gen.t3 -avg 5
getdata gen.t3
# Entropies: of all cells, and of the rows
probent -d tp -fout h.all
condent -d tp -fout h.rows
getdata h.all
getdata h.rows
# Code sequences: the whole field as one, then each class as one
setdata -f c.k -vals 0=0 1=2 2=2 3=1 4=0; -len 5 -t int
condprob -f c.k -dout cm
ls -fr cm -f
getdata cm.p3
getdata cm.p2
pd2cld -d cm -cout seq
viewdata seq
# Refusals: an existing output, a negative code, a model of the wrong shape
codeprob -f w.word -dout cp
setdata -f neg -vals 0=1 1=-1; -len 2 -t int
condprob -f neg -dout m
prob2str -d cm -fout x

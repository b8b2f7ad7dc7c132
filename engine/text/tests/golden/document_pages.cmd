# Two documents read into a word table: three sentences with -sen
loadtext docs.txt -dout w -astxt 1 -sep 59 -sen
getdata w.word
getdata w.punct
# Sentences coded by word categories: position slots, steps, one bit each
load sen.cld
load cats.cld
codesent -c1 sen -c2 cats -dout sc
ls -fr sc
getdata sc.nets_0
getdata sc.nets_1
getdata sc.words_1
codesent -c1 sen -c2 cats -dout st -step
getdata st.nets_0
load keys.txt -n ix
codesent -c1 sen -c2 cats -dout sb -bin -inds first
ls -fr sb
getdata sb.late_0
getdata first
codesent -c1 sen -c2 cats -dout sc
# Word counts per sentence: largest fields, inverse document frequencies, scaled codes, patterns
load coding.txt -n cnt
nlargest -d cnt -cout top -nn 3
getdata top.0
getdata top.2
idf -d cnt -fout idfw -dout tfidf
getdata idfw
getdata tfidf.e1
scalecod -d tfidf -dout scaled -range 2 -base 1 -maxout largest
getdata scaled.e10
getdata largest
load patterns.txt -n pat
matchrec -d1 cnt -d2 pat -dout hits -pref p
getdata hits.p0
getdata hits.p1
getdata hits.p2
# Pages of chosen sentences: grey marks, colours, a query with a title of the user's own
load wind.txt -n wi
load sbind.txt -n sbi
load chosen.cld
cldoc2www -td w -sd cnt -skey ix -wind wi.e -sbind sbi.b -cl chosen.two -o two.html
cldoc2www -td w -sd cnt -skey ix -wind wi.e -sbind sbi.b -cl chosen.all -o all.html -color
instext -dout q -text neural map;
load qind.txt -n qi
cldoc2www -td w -sd cnt -skey ix -wind wi.e -sbind sbi.b -cl chosen.two -qd q -qind qi.e -o query.html -text Hits & <I>misses</I>;
# Refusals before the page: a sentence that does not exist, query words without their entries
cldoc2www -td w -sd cnt -skey ix -wind wi.e -sbind sbi.b -cl chosen.far -o far.html
cldoc2www -td w -sd cnt -skey ix -wind wi.e -sbind sbi.b -cl chosen.all -qd q -o far.html

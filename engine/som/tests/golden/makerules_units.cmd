# iris (cm, mm, 1e-5 cm, 1e4 cm) and wine by class: the same rules in every
# unit, one for each class, each tagged by the records it holds (checked
# against pandas: the wine rule "alcohol SOMEWHAT_HIGH AND malic_acid
# SOMEWHAT_LOW" holds 40 records, 34 of its class, entropy 0.518)
load iris.txt -n iris
select species -f iris.species
uniq -d species -cout sp
select cm -f iris.sepal_length iris.sepal_width iris.petal_length iris.petal_width
makerules -d cm -c sp -fout r_cm
mfbs -d cm -dout mm -scalar 10
makerules -d mm -c sp -fout r_mm
mfbs -d cm -dout km -scalar 0.00001
makerules -d km -c sp -fout r_km
mfbs -d cm -dout um -scalar 10000
makerules -d um -c sp -fout r_um
select units -f r_cm r_mm r_km r_um
viewdata units
load wine.txt -n wine
select cls -f wine.cls
uniq -d cls -cout wc
select wd -f wine.alcohol wine.malic_acid wine.ash wine.alcalinity_of_ash wine.magnesium wine.total_phenols wine.flavanoids wine.nonflavanoid_phenols wine.proanthocyanins wine.color_intensity wine.hue wine.od280_od315_of_diluted_wines wine.proline
makerules -d wd -c wc -fout wr
viewdata wr
# Every wine in mg (and 1e5 times its unit with -mass 90): as above
mfbs -d wd -dout wmilli -scalar 0.001
makerules -d wmilli -c wc -fout wr_milli
makerules -d wd -c wc -fout wr90 -mass 90
viewdata wr90
mfbs -d wd -dout wbig -scalar 100000
makerules -d wbig -c wc -fout wr90_big -mass 90
select wunits -f wr_milli wr90_big
viewdata wunits
# iris in mm with a tenth of its cells empty, read as -9: left out
load iris_mm_gaps.txt -n gaps -md -9
select gkey -f gaps.species
uniq -d gkey -cout gsp
select gx -f gaps.sepal_length gaps.sepal_width gaps.petal_length gaps.petal_width
makerules -d gx -c gsp -fout r_gaps -md -9
viewdata r_gaps
# Classes that get no rule are named in a line; the rules go into a frame
# to be saved
select pw -f iris.petal_width
uniq -d pw -cout widths
select three -f iris.sepal_length iris.sepal_width iris.petal_length
makerules -d three -c widths -fout r_widths
save r_widths
select rules -f r_widths
save rules -o rules.txt -t text
# No records
load nothing.dat
makerules -d nothing -c sp -fout r_none

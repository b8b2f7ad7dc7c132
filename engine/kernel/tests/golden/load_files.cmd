# ril_data, with LF and with CR LF line ends
load good.dat
getdata survey
load crlf.dat -n survey2
getdata survey2.label
# Header and record failures leave no frame
load fields0.dat
load short.dat
load dup.dat
load few.dat
load negative.dat
load huge.dat
load type4.dat
load usage2.dat
load class_float.dat
load contents10.dat
load kind2.dat
load empty.dat
load good.dat
ls -d
# The old format: float fields and a labels field beside the frame
load old.dat
getdata old
getdata old_labels
load old_short.dat
load old.dat -n old2.inner
ls -fr old2 -t -u
# Vector data: any member lengths; a failed load leaves no frame
load v.vdat
ls -fr vec -t -u -sz
getdata vec.words
viewdata vec.floats
load vtype4.vdat
ls -fr v4
load vusage.vdat
load vframe.vdat
load vbad.vdat
load vneg.vdat
load vlong.vdat
ls -fr vl
# A member one value short: the line and a value missing, never the next
# member's name read as its last value
load vshort.vdat
load vshort_text.vdat
ls -fr vs
# Class data
load c.cld
viewdata groups
ls -c -sz
load cnoname.cld
load cnoname.cld -n named
viewdata named.k
load cdup.cld
load ckind.cld
load cneg.cld
load cmany.cld
load czero.cld
ls -c

# A file that cannot be read is named with what is wrong and where.
load empty.txt
load blank_line.txt
load bom_only.csv -delim 44
# Data, old, map, class and vector data files cut short.
load cut_header.dat
load cut_records.dat
load cut_old.dat
load cut_map_header.som
load cut_weights.som
load cut_neurons.som
load cut_mid_neuron.som
load cut_cld_header.cld
load cut_classes.cld
load cut_members.vdat
# A record one value short or long, or cut inside its last value, is
# refused: the header gives the field count. A whole last line without its
# line end or last delimiter loads.
load old_cut_value.dat
load old_one_short.dat
load old_one_long.dat
load ril_cut_value.dat
load ril_one_long.dat
load ril_no_last_tab.dat -n whole
getdata whole
# A failed load leaves no entry behind: the same load fails the same way
# again, and the name stays free
load vtab.row -n v
load vtab.row -n v
ls -d
# Tab text whose first name begins ril_data is taken for a data file.
load first_name.txt
# Records asked for past the file's last.
load two.txt -start 5 -end 6
load two.txt -n nh -noheader -start 5 -end 6
ls -d

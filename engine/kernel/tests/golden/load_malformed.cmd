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
# Tab text whose first name begins ril_data is taken for a data file.
load first_name.txt
# Records asked for past the file's last.
load two.txt -start 5 -end 6
load two.txt -n nh -noheader -start 5 -end 6
ls -d

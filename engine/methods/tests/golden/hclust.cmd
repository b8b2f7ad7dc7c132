# Four records on a line: single link merges {0,1}, then {5,6}.
setdata -f L.v -vals 0=0 1=1 2=5 3=6; -len 4 -t float
hclust -sl -d L -dout T -cout N -clvis V -verbose
getdata T
save N -o single_members.cld
save V -o single_children.cld
# pickhl reads the tree: the nodes one and two levels below the root.
pickhl -c N -clvis V -cout P1 -l 1
save P1 -o picked_level1.cld
pickhl -d T -dout PV -c N -clvis V -cout P2 -l 2
save P2 -o picked_level2.cld
getdata PV
# Cut at depth 1 and 2.
hclust -sl -d L -dout T1 -cout N1 -clvis V1 -cut 1
save N1 -o cut1_members.cld
save V1 -o cut1_children.cld
hclust -sl -d L -dout T2 -clvis V2 -cut 2
save V2 -o cut2_children.cld
# Splitting: two means and Macnaughton-Smith split the pairs apart.
hclust -2m -d L -dout T3 -cout N3 -verbose
save N3 -o two_means_members.cld
hclust -ms -d L -dout T4 -cut 0
getdata T4
# Two equal records stay together: two means makes the root a leaf.
setdata -f E.v -vals 0=2 1=2; -len 2 -t float
hclust -2m -d E -dout T5
getdata T5
# Without a method flag the word goes on down the chain.
hclust -d L -dout T6
# A missing -d or -dout; "-d" inside "-dout" counts as a -d without a name.
hclust -al -cout T6
hclust -al -dout T6
hclust -cl -d L
ls T5
ls T6

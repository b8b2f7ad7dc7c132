# Values 0, 1, 10 and 11 in two clusters.
setdata -f F.v -vals 0=0 1=1 2=10 3=11; -len 4 -t float
setdata -f F.w -vals 0=1 1=1 2=2 3=2; -len 4 -t int
kmeans -d F -cout K -dout C -k 2
save K -o kmeans_classes.cld
getdata C
# As many clusters as records: each record alone.
kmeans -d F -cout K4 -dout C4 -k 4
save K4 -o kmeans_alone.cld
# Refused: more clusters than records, a missing option, a field as input.
kmeans -d F -cout Bad -dout Bad2 -k 5
kmeans -d F -cout Bad -k 2
kmeans -d F.v -cout Bad -dout Bad2 -k 2
ls Bad

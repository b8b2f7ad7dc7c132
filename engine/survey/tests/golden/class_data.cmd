# Class data from prototypes, from a tree of nodes and from missing values.
load protos.txt -n p
load records.txt -n r
bmpcl -d p -d2 r -cout near
save near -o near.cld
bmpcl -d p -d2 r -cout near_md -md -9
save near_md -o near_md.cld
accl -d r -d2 p -c near -cout merged -md -9 -minhits 2
save merged -o merged.cld
load ids.txt -n ids
attchcldat -c1 near -c2 near_md -cout joined -offset ids.id
save joined -o joined.cld
build_svcld -d r -md -9 -cout holes -clout incomplete
save holes -o holes.cld
load tree.cld
load nodes.cld
load nodevalues.txt -n nv
pickhl -d nv -dout level2 -c nodes -clvis tree -cout picked -l 2
save picked -o picked.cld
save level2 -t tab -o level2.txt
# Bad input: a tree that leads back, a node outside the class data, no
# large class to take small classes' records.
load loop.cld
pickhl -c nodes -clvis loop -cout bad -l -1
attchcldat -c1 near -c2 near_md -cout bad -offset p.u
accl -d r -d2 p -c near -cout bad -md -9 -minhits 100

# Boxes of two groups; the record at 1.2, 0.8 lies between the two boxes of
# "low" and in no box: merging them would misclassify it.
load data.txt -n d
load boxes.txt -n b
load members.cld
load groups.cld
load levels.txt -n lv
grp2rt -d1 d -d2 b -c1 groups -c2 members -rtout rt -imax 5
rt2text -rt rt -o rules.txt
rt2text -rt rt -o named.txt -d lv -sort -sig 60
# Without candidates every box stays a rule.
grp2rt -d1 d -d2 b -c1 groups -c2 members -rtout single -imax 0
rt2text -rt single -o single.txt
rm single
grp2rt -d1 d -d2 b -c1 groups -c2 members -rtout rt

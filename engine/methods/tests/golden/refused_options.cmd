# The family's words refuse what their line cannot mean, with the detail
# lines of the command words' reader: an option that takes the next option
# as its value, an option the word does not know, a value that is no number
# of its kind (or one its reader would pass over: a sign), a
# missing required option, a word beyond the operands.
setdata -f F.v -vals 0=0 1=1 2=10 3=11; -len 4 -t float
setdata -f F.w -vals 0=1 1=1 2=2 3=2; -len 4 -t float
kmeans -d F -cout -dout C -k 1
kmeans -d F -cout K -dout C -kk 3
kmeans -d F -cout K -dout C
kmeans -d F -cout K -dout C -k 0
kmeans -d F -cout K -dout C -k abc
covar -d F -dout V -xx
pca -d V -dout P -dim -2
fcm -d F -dout C -nclu 2 -eps 1e-
plus F.v F.w S T
sqrt F.v
hclust -al -d F -dout T -cut
ls
# Options in any case where the word takes them so; the beginning of a flag
# stands for it.
sammon -D F -DOUT S -IMAX 1 -eps 0.5 -magic 1e-1
hclust -al -d F -dout T -verb
# Without a method flag no module takes hclust: the report says what it needs.
hclust -d F -dout T2
# A comment after the options is no word of the line.
covar -d F -dout V2 # the covariance

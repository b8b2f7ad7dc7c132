# Edit rules over a small survey, the category coding of its region and a
# normal-model imputation of the incomes the rules marked.
load survey.txt -n s
load rules.txt -noheader -n r
editrules -d s -erd r -dout prob -md -1 -edit 1 -fout edited -fout2 marked -dataout fixed
getdata marked
save prob -t tab -o prob.txt
save s -t tab -o original.txt
hashbin -d fixed -dout bins -fout counts -md -1
getdata counts
save bins -t tab -o bins.txt
load bad_rules.txt -noheader -n bad
editrules -d s -erd bad -dout prob2 -md -1 -edit 1
# Normal model of age and region, the imputation of the marked incomes.
load survey.txt -n t
matrix sigma [100, 20, 1; 20, 400, 2; 1, 2, 1]
chol -imat sigma -omat l
print l
matrix indef [1, 2; 2, 1]
chol -imat indef -omat l2
load mean.txt -n m
imputenorm -d t -covmat sigma -f m.mu -md -1 -dout imputed
save imputed -t tab -o imputed.txt


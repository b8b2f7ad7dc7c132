## compare.cmd: per field of the saved file flagged.txt, the values that
## differ from the data as loaded without a mark (/c/unmarked), and the
## marked values that were no gap (/c/replaced), summed per field into
## /c/nunmarked and /c/nreplaced.
@echo -off
@if -exist /c -cmd @rm -r /c:
@if -exist /s -cmd @rm -r /s:
@load flagged.txt -n /s -md -9 -na
@md /c
@expr -dout /c/unmarked -fout age -expr ('/s.age' != '/vore/data.age' AND '/s.age_imputed' = 0) ? 1 : 0;
@expr -dout /c/unmarked -fout sex -expr ('/s.sex' != '/vore/data.sex' AND '/s.sex_imputed' = 0) ? 1 : 0;
@expr -dout /c/unmarked -fout region -expr ('/s.region' != '/vore/data.region' AND '/s.region_imputed' = 0) ? 1 : 0;
@expr -dout /c/unmarked -fout educ -expr ('/s.educ' != '/vore/data.educ' AND '/s.educ_imputed' = 0) ? 1 : 0;
@expr -dout /c/unmarked -fout hhsize -expr ('/s.hhsize' != '/vore/data.hhsize' AND '/s.hhsize_imputed' = 0) ? 1 : 0;
@expr -dout /c/unmarked -fout hours -expr ('/s.hours' != '/vore/data.hours' AND '/s.hours_imputed' = 0) ? 1 : 0;
@expr -dout /c/unmarked -fout income -expr ('/s.income' != '/vore/data.income' AND '/s.income_imputed' = 0) ? 1 : 0;
@expr -dout /c/replaced -fout age -expr ('/vore/data.age' != -9 AND '/s.age_imputed' = 1) ? 1 : 0;
@expr -dout /c/replaced -fout sex -expr ('/vore/data.sex' != -9 AND '/s.sex_imputed' = 1) ? 1 : 0;
@expr -dout /c/replaced -fout region -expr ('/vore/data.region' != -9 AND '/s.region_imputed' = 1) ? 1 : 0;
@expr -dout /c/replaced -fout educ -expr ('/vore/data.educ' != -9 AND '/s.educ_imputed' = 1) ? 1 : 0;
@expr -dout /c/replaced -fout hhsize -expr ('/vore/data.hhsize' != -9 AND '/s.hhsize_imputed' = 1) ? 1 : 0;
@expr -dout /c/replaced -fout hours -expr ('/vore/data.hours' != -9 AND '/s.hours_imputed' = 1) ? 1 : 0;
@expr -dout /c/replaced -fout income -expr ('/vore/data.income' != -9 AND '/s.income_imputed' = 1) ? 1 : 0;
@fldsum -d /c/unmarked -fout /c/nunmarked
@fldsum -d /c/replaced -fout /c/nreplaced

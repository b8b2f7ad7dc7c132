## correct.cmd: per field, the values of the data as loaded that the
## completed data hold another value for although they were the true
## ones (/vore/truth): correct values replaced, summed into /r/ncorrect.
@echo -off
@if -exist /r -cmd @rm -r /r:
@md /r
@expr -dout /r/correct -fout age -expr '/vore/data.age' != -9 AND '/vore/completed.age' != '/vore/data.age' AND '/vore/data.age' = '/vore/truth.age';
@expr -dout /r/correct -fout sex -expr '/vore/data.sex' != -9 AND '/vore/completed.sex' != '/vore/data.sex' AND '/vore/data.sex' = '/vore/truth.sex';
@expr -dout /r/correct -fout region -expr '/vore/data.region' != -9 AND '/vore/completed.region' != '/vore/data.region' AND '/vore/data.region' = '/vore/truth.region';
@expr -dout /r/correct -fout educ -expr '/vore/data.educ' != -9 AND '/vore/completed.educ' != '/vore/data.educ' AND '/vore/data.educ' = '/vore/truth.educ';
@expr -dout /r/correct -fout hhsize -expr '/vore/data.hhsize' != -9 AND '/vore/completed.hhsize' != '/vore/data.hhsize' AND '/vore/data.hhsize' = '/vore/truth.hhsize';
@expr -dout /r/correct -fout hours -expr '/vore/data.hours' != -9 AND '/vore/completed.hours' != '/vore/data.hours' AND '/vore/data.hours' = '/vore/truth.hours';
@expr -dout /r/correct -fout income -expr '/vore/data.income' != -9 AND '/vore/completed.income' != '/vore/data.income' AND '/vore/data.income' = '/vore/truth.income';
@fldsum -d /r/correct -fout /r/ncorrect

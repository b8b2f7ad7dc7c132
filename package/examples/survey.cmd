## A worked job: edit and impute a survey with a self-organising map, then
## measure the imputed values against the true ones.
##
## Run it from a terminal, in the root of the source tree
##     ./run.sh -f package/examples/survey.cmd
## or at the console (the shell's MAIN page, or run.sh's)
##     runcmd $~examples/survey.cmd
## It reads datasets/ in the engine's home ($~, where help.txt lies), so it
## runs from any working folder, and writes survey_imputed.txt into the
## working folder. Lines that begin with @ are not echoed; the echo lines
## say what each step does; a line that fails is named with its line number.
##
## Everything it makes goes into the folder /survey_job of the name space,
## which it removes and makes anew first: the job can run again in the same
## session. At its end the current folder is / again; "ls /survey_job" shows
## what it made.

@srand 7
@cd /
@if -exist /survey_job -cmd @rm -r /survey_job:
@md /survey_job
@cd /survey_job
@echo 1. Load the survey as collected (5000 persons, missing values coded -9),
@echo    the true values of the same persons, and the edit-rule table.
@load "$~datasets/survey.txt" -n survey
@load "$~datasets/survey_true.txt" -n truth
@load "$~datasets/survey_rules.txt" -n rules

@echo 2. Check every record against the edit rules. Codes outside their range are
@echo    edited, impossible values are set to -9 so that the map imputes them.
@editrules -d survey -erd rules -dout rulepr -md -9 -edit 1 -dataout edited -fout nedited -fout2 nmarked

@echo 3. Scale the seven survey fields to 0..1 by their ranges; -9 stays -9.
@select ids -f edited.id
@select fields -f edited.age edited.sex edited.region edited.educ edited.hhsize edited.hours edited.income
@fldstat -d fields -dout range -md -9 -min -max
@equ -d fields -d2 range -dout scaled -md -9

@echo 4. Train a map of 5 layers (341 neurons) and impute each missing value from it.
@somtr -d scaled -sout map -md -9 -l 5 -icout imputed -eref ids

@echo 5. Scale the imputed records back to the fields' own units.
@expr -dout back -fout from_low -expr 'range.min' * 0.0;
@expr -dout back -fout from_high -expr 'range.min' * 0.0 + 1.0;
@expr -dout back -fout to_low -expr 'range.min';
@expr -dout back -fout to_high -expr 'range.max';
@select imputed_scaled -f imputed.age imputed.sex imputed.region imputed.educ imputed.hhsize imputed.hours imputed.income
@equ -d imputed_scaled -d2 back -dout values

@echo 6. Take the true and the edited records of the imputed persons, by id.
@select key_imputed -f imputed.id
@select key_truth -f truth.id
@select key_edited -f edited.id
@ijoin -d1 truth -k1 key_truth -k2 key_imputed -dout truesub
@ijoin -d1 edited -k1 key_edited -k2 key_imputed -dout seensub
@fldavg -d fields -dout means -fout avg -md -9

@echo 7. Mean absolute error where values were missing, against filling in the mean.
@select est_age -f values.age
@select true_age -f truesub.age
@select seen_age -f seensub.age
@mdatadist -d est_age -d2 true_age -d3 seen_age -md -9 -fout mae_age
@expr -dout mean_age -fout age -expr 'seen_age.age' * 0.0 + ${means.avg[0]};
@mdatadist -d mean_age -d2 true_age -d3 seen_age -md -9 -fout base_age
@select est_hours -f values.hours
@select true_hours -f truesub.hours
@select seen_hours -f seensub.hours
@mdatadist -d est_hours -d2 true_hours -d3 seen_hours -md -9 -fout mae_hours
@expr -dout mean_hours -fout hours -expr 'seen_hours.hours' * 0.0 + ${means.avg[5]};
@mdatadist -d mean_hours -d2 true_hours -d3 seen_hours -md -9 -fout base_hours
@select est_income -f values.income
@select true_income -f truesub.income
@select seen_income -f seensub.income
@mdatadist -d est_income -d2 true_income -d3 seen_income -md -9 -fout mae_income
@expr -dout mean_income -fout income -expr 'seen_income.income' * 0.0 + ${means.avg[6]};
@mdatadist -d mean_income -d2 true_income -d3 seen_income -md -9 -fout base_income

@echo 8. Distance between the distributions of imputed and true incomes (Kolmogorov-Smirnov).
@selrec -d est_income -dout ks_est -expr 'seen_income.income' = -9;
@selrec -d true_income -dout ks_true -expr 'seen_income.income' = -9;
@ksdist -f1 ks_est.income -f2 ks_true.income -fout ks_income

@echo 9. Put the imputed records, rounded where the field holds whole numbers,
@echo    beside the complete ones, sort by id and save as tab text.
@selrec -d edited -dout completed -expr 'edited.age' != -9 AND 'edited.sex' != -9 AND 'edited.region' != -9 AND 'edited.educ' != -9 AND 'edited.hhsize' != -9 AND 'edited.hours' != -9 AND 'edited.income' != -9;
@expr -dout filled -fout id -expr 'imputed.id';
@expr -dout filled -fout age -expr INT('values.age' + 0.5);
@expr -dout filled -fout sex -expr INT('values.sex' + 0.5);
@expr -dout filled -fout region -expr INT('values.region' + 0.5);
@expr -dout filled -fout educ -expr INT('values.educ' + 0.5);
@expr -dout filled -fout hhsize -expr INT('values.hhsize' + 0.5);
@expr -dout filled -fout hours -expr INT('values.hours' + 0.5);
@expr -dout filled -fout income -expr 'values.income';
@attchdat -dout completed -d filled
@select key_completed -f completed.id
@sort -k key_completed -d completed -dout completed
@save completed -o survey_imputed.txt -t tab -decimals 1

@echo Values edited by the rules: ${nedited}; values marked for imputation: ${nmarked}
@len -n imputed.id -fout nimputed
@echo Records imputed by the map: ${nimputed}
@echo Mean absolute error of the imputed values (filling in the mean instead):
@echo    age     ${mae_age} years (${base_age})
@echo    hours   ${mae_hours} hours a week (${base_hours})
@echo    income  ${mae_income} thousand a year (${base_income})
@echo Kolmogorov-Smirnov distance of imputed and true incomes: ${ks_income}
@echo The completed survey is in survey_imputed.txt.
@cd /

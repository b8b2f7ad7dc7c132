## Values far outside the range of their field, on real public data, both
## flag boxes ticked and all else at the application's defaults: in each
## file one value of a field is 99999 (a missing code nobody declared),
## one -99999 and two are x10 (R's iris, trees, longley and USArrests,
## scikit-learn's diabetes, MASS's Boston). Every spoiled value is
## replaced and marked in the saved file, whatever the others: one of them
## sets neither the scale nor the spread the rest are judged by, nor the
## range the values filled in keep to; the correct values replaced keep
## inside their field's range.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd plant.cmd
expr -fout /ui/vore_FlagErrors -expr "true";
expr -fout /ui/vore_ImputeFlagged -expr "true";
expr -fout /ui/vore_SaveFlags -expr "true";
@plant_and_check iris.txt Sepal_Length
getdata /c/line
@plant_and_check diabetes.txt s5
getdata /c/line
@plant_and_check Boston.txt rm
getdata /c/line
@plant_and_check trees.txt Height
getdata /c/line
@plant_and_check longley.txt Armed_Forces
getdata /c/line
@plant_and_check USArrests.txt UrbanPop
getdata /c/line
getdata /ui/vore_Counts
## Flag suspicious values alone: the values flagged stay as read, and the
## saved file marks each of them, in UrbanPop_flagged, for review.
expr -fout /ui/vore_ImputeFlagged -expr "false";
@if -exist /macros/vore_TrainEvent -cmd @vore_TrainEvent:
getdata /ui/vore_Counts
setdata -f /ui/vore_SaveData.items -len 1 -t string -vals 0="flagged.txt";
@if -exist /macros/vore_SaveDataEvent -cmd @vore_SaveDataEvent:
load flagged.txt -n /flagged
ls -fr /flagged -f -fout /flaggednames
getdata /flaggednames
expr -fout /markedplanted -expr '/flagged.UrbanPop_flagged' = 1 AND '/c/planted' = 1 AND '/flagged.UrbanPop' = '/vore/data.UrbanPop';
expr -fout /markedother -expr '/flagged.UrbanPop_flagged' = 1 AND '/c/planted' = 0;
select /marks -f /markedplanted /markedother
fldsum -d /marks -fout /nmarks
getdata /nmarks

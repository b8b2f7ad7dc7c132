## sized.cmd n: a data file of n records and two fields, sized.txt, loaded
## by the Load button; the Layers it sets joins the text /layers as n:layers.
@echo -off
@if -exist /sized -cmd @rm -r /sized:
@setdata -f /sized.x -len $1 -t int -vals 0=0;
@serie -d /sized -fout /sized.y -step 1
@save /sized -o sized.txt -t text
@expr -fout /ui/vore_File -expr "sized.txt";
@vore_LoadEvent
@if -notexist /layers -cmd @expr -fout /layers -expr "records:layers";:
@expr -fout /layers -expr '/layers' + " $1:${/ui/vore_Layers}";

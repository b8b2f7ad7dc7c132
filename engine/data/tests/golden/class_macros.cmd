runcmd macros.cmd
load people.txt -n p
mkdir ui
@expr -fout /ui/count -expr 3;
@expr -fout /ui/count -expr "three";
echo ui count is ${/ui/count}
selrec -d p -dout big -expr 'p.x' > 3;
selrec -d p -dout none -expr 'p.x' > 30;
evalrecs -d big -dout r -mac show_record
selcl -cout c -clout small -expr 'p.x' < 5;
selcl -cout c -clout odd -expr 'p.x' % 2 = 1;
evalcld -c c -clout k -mac show_class
clunion -clout u.all -cl1 c.small -cl2 c.odd
echo union ${u.all[-1]}, inputs ${c.small[-1]} and ${c.odd[-1]}
bin -d p -c c -pre g -dout flags
echo flags ${flags.g_0[-1]} / ${flags.g_1[-1]}
gagrps -cmac build; -emac score; -min 0 -max 10 -imax 1 -gmax 4 -cout g
echo best ${evaldat.bestf} with ${g.low[-1]}
gagrps -cmac build; -emac score; -min 0 -max 10 -cout g

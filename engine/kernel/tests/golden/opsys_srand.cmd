opsys -fout os.name
echo ${os.name}
opsys -fout os.name
opsys -fout a -fout b.c
echo ${b.c}
opsys
opsys -fout
opsys -x y
srand 5
srand
srand abc
srand 1 2
randomize
randomize now

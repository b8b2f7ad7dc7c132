# Directories: make, enter, leave, list and remove them
pwd
md a
mkdir a/b
cd a/b
pwd
cd ..
pwd
cd /
pwd
cd a
cd ../a/b
pwd
cd /
cd nosuch
cd
cd a b
pwd extra
rd a
rd a/b
rmdir a
md a
rd a/nosuch
# Renaming and removing entries
setdata -f x -vals 0=1; -len 1 -t int
ren x y
ls
setdata -f z -vals 0=1; -len 1 -t int
ren y z
rm y
rm y
rm *
rm -r
rm y z
setdata -f d.f -vals 0=1; -len 1 -t int
select s -f d.f
rm -fr s f
getdata d.f
select s -f d.f
rm -ref d.f
getdata s
ls
md keep
setdata -f keep/v -vals 0=1; -len 1 -t int
rm -r *
ls

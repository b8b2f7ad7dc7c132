# The textures batch over 000.gif, 001.gif and 002.gif (there is no 003.gif).
# fz_sets.dat holds two sets that sum to 1 over 0..1000, so each file's
# features are the first four items of its spectrum profile; 002.gif is 3
# pixels wide, its profile has 2 items and freq3 and freq4 are 0.
textures
getdata imagedata
ls
# Once more: the sets are there, so loading fz_sets.dat fails.
textures
# Without the sets and with an img1 in the way the series ends at once.
rm pusi
rm imagedata
setdata -f img1 -vals 0=1; -len 1 -t int
textures
getdata imagedata
rm imagedata
rm img1
# A failing line stops the batch: the file's entries stay, no imagedata.
rm pusi
setdata -f img6 -vals 0=1; -len 1 -t float
textures
ls

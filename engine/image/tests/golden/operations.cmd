# Image operations: sizes, thresholds, crop, filters, histograms and their refusals.
loadimg rows.gif
loadimg flower.gif
idim -in rows -out size
print size.width
print size.height
idim -in size -out again
# The 16-colour image thresholded: its bytes 255 lie past the palette and read black.
threshold -in rows -out t -val 3
saveimg t
crop -in t -out c -x0 1 -y0 2 -w 5 -h 4
idim -in c -out csize
print csize.width
print csize.height
saveimg c
filter -in t -out fm -med -rad 2
filter -in t -out fa -avg -rad 40
saveimg fm
histoeq -in t -out eq
threshold -in t -out tc -corr -val -1
photohisto t
cnvimg -in t -out grey -gray
photohisto grey -fout gh tokens after the value
photohisto grey -fout gh
histoeq -in rows -out rows_eq
saveimg rows_eq
filter -in flower -out flower_med -med
saveimg flower_med
# Refusals.
crop -in rows -out x -x0 0 -y0 0 -h 5
crop -in rows -out x -w -1 -h 5
crop -in rows -out x -w -5 -h 5
crop -in rows -out x -x0 3 -w 1 -h 1
filter -in rows -out x -rad -1 -avg
filter -in rows -out x -rad 1
cnvimg -in rows -out colour -true
threshold -in colour -out x
histoeq -in colour -out x
threshold -in rows -out x -val -1
fft -d a -dout b
fft -d a -dout b -nulls 2
textures whatever follows
textures
FFT -d a -dout b

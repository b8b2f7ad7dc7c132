# Images: load, save, convert and their refusals.
loadimg flower.gif
loadimg flower.gif
loadimg flower.gif second
loadimg rows.gif
loadimg missing.gif
loadimg flower.gif a b
saveimg flower
saveimg rows out.GIF
saveimg flower copy.gif
saveimg nothing
cnvimg -in flower -out grey -gray
cnvimg -in flower -out colour -indc -true
cnvimg -in grey -out back -indc
cnvimg -in colour -out worse -indc
cnvimg -in flower -out same -indc
cnvimg -in flower -out grey -true
cnvimg -in flower -out x
saveimg grey
saveimg back
saveimg colour missing/dir/colour.gif
saveimg flower missing/dir/flower.gif
LOADIMG flower.gif

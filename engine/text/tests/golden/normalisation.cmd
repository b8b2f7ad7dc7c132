# Hyphenation: one string per word, in a new field
instext -dout w -text kala koira lauantai hyperaktiivinen teatteri idea maa strategia Kala ydinvoima auto-kala;
fihyph -f w.word -fout h.w
getdata h.w
fihyph -f w.word -fout h.w
fihyph -f w.word
# Case and accents: on a copy, or in place
instext -dout v -text Kala KOIRA Maa;
tolower -f v.word -fout low.w
getdata low.w
getdata v.word
descand -f v.word -fout v.word
tolower -f v.word
getdata v.word
descand -f nosuch

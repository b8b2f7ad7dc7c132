# Words of other modules go on down the chain; an upper-case word is not the module's.
CLMIN -d d -c c -dout o
# Words still to come check their options, then answer -999.
equ -d a -dout m
fldmin -d a
clquar -d d -c c -dout o -v 5e1
noise -d d -dout o
loccode -f f -fout p -l 0

# Words of other modules go on down the chain; an upper-case word is not the module's.
CLMIN -d d -c c -dout o
# Options are checked before a word runs.
fldmin -d a
clquar -d d -c c -dout o -v 5e
noise -d d -dout o
loccode -f f -fout p -l 0

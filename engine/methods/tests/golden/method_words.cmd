# The family takes its words in any case; a method without its input frame
# says which it misses.
BP -di a -do b
bp2t -di a
# kmeans is built: without -cout, -dout and -k it answers -3.
KMEANS -d a -nclu 3
warnings -on
# A word of no module goes on along the chain.
nosuchmethod -d a

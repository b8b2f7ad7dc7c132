# The picture examples in the staged folder, as the shell's console runs
# them there: the working folder and the engine's home are the program's
# folder, and the examples' data lie in its datasets/.
runcmd examples/clusters_map.cmd
runcmd $~examples/shapes.cmd
if -file clusters_map.eps -cmd echo clusters_map.eps written:
if -file shapes_mask.gif -cmd echo shapes_mask.gif written:

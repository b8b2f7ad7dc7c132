## The layers Load sets for the data's size: the last layer of a plane map
## holds about one node for every three records (1.5 to 6), never fewer
## than 16 nodes (3 layers): 506 records, as a public set of that size,
## get 5 layers (256 nodes), not 4 (64 nodes, one for 7.9 records); 300
## keep 4, and the survey's 5000 keep 6.
mkdir ui
runcmd tools.cmd
runcmd vore.cmd
runcmd sized.cmd 16
runcmd sized.cmd 40
runcmd sized.cmd 150
runcmd sized.cmd 300
runcmd sized.cmd 370
runcmd sized.cmd 400
runcmd sized.cmd 506
runcmd sized.cmd 1500
runcmd sized.cmd 5000
getdata /layers

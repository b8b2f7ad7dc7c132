## load_saved.cmd: the saved file's cells, as it writes them, quietly into
## /saved, when the file is there.
@echo -off
@if -exist /saved -cmd @rm -r /saved:
@if -file saved.txt -cmd @load saved.txt -n /saved -raw -noheader:

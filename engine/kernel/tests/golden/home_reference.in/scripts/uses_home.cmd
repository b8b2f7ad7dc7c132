@load "$~data/values.txt" -n again
@echo from the file: ${again.y[-1]}

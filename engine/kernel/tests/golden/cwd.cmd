cwd
cwd sub
cwd
cwd ..
cwd nosuch
cwd a b

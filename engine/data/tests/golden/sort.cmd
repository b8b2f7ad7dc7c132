# Ties stay in the order the quicksort leaves them, in both directions.
setdata -f k.key -vals 0=2 1=1 2=2 3=1 4=2; -len 5 -t int
setdata -f d.id -vals 0=0 1=1 2=2 3=3 4=4; -len 5 -t int
setdata -f d.key -vals 0=2 1=1 2=2 3=1 4=2; -len 5 -t int
sort -k k -d d -dout up
getdata up
sort -k k -d d -dout down -desc
getdata down
sort -k k -d d -dout up
# In place, with the key frame the target itself; strings sort bytewise.
setdata -f s.name -vals 0=ab 1=a 2=B; -len 3 -t string
sort -k s -d s -dout s
getdata s
setdata -f short.key -vals 0=1 1=2; -len 2 -t int
sort -k short -d d -dout d
getdata d
sort -k k -d d -dout d -up

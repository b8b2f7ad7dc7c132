help
help start
show plot -x 5 -y 6
draw

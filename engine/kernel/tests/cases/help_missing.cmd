help
help if

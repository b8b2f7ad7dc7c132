# A value the word cannot read is refused with a line that names it, never
# taken as something else.
# An option without its value does not take the next option as one; a file
# name does not go missing before the options.
load d.txt -n -md 5
load -n x
fldstat -d -dout s -min

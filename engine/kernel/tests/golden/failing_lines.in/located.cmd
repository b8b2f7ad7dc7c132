## The failing line is named by its place in this file, not in its macro:
## comment lines, a line joined over two and a macro block come before it.
echo first
@echo a line joined \
   over two
BeginMacro later
echo in the macro
@nosuchword in the macro
EndMacro
@nosuchword at line 10 $1
echo not reached

echo a # comment
one \
two \
three 	
Begin x a b
echo x $1 # cut
BeginMacro inner.m
echo inner
EndMacro
EndBegin Begin y c
echo y
EndBegin more
BeginMacro dup
echo 1
EndMacro
BeginMacro dup
echo 2
EndMacro
last\
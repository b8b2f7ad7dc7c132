BeginMacro greet
echo this definition is skipped
EndMacro
greet again

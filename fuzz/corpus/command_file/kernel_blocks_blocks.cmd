echo start
BeginMacro greet
echo hello $1
EndMacro
Begin show.me first second
echo showing $1 and $2
EndBegin
greet world
echo end

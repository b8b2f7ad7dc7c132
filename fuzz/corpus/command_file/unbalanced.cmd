BeginMacro a
Begin b
EndMacro
EndBegin
EndBegin

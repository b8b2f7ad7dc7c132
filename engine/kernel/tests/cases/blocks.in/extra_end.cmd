echo x
EndMacro

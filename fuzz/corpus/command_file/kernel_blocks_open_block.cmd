BeginMacro never_closed
echo x

Begin 	
echo x
EndBegin

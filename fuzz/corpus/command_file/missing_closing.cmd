Begin x
echo x EndBegin

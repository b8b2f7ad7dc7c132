echo -off
echo shown although echo is off
@echo quiet
stop

# COMPONENT=TCheckBox; PARENT=kov_Tab; NAME=kov_UseLog; LEFT=128; TOP=320; CAPTION=Use LOG scale; CHECKED=False;
#APPNAME=kov;NAME=Form1;WIDTH=0x20;POSITION=poScreenCenter;
#COMPONENT=TComboBox;NAME=c;ITEMS=a||b|*=ALL|;
 #not a description
#COMPONENT=TLABEL;NAME=x

BeginMacro show_record
echo record x=${$1.x} name=${$1.name}
EndMacro
BeginMacro show_class
echo class ${$1[-1]}
EndMacro
BeginMacro build
selcl -cout $2 -clout low -expr 'p.x' < ${$1.0};
EndMacro
BeginMacro score
expr -fout $2 -expr FLOAT(LEN("$1.low"));
EndMacro

opsys -fout os.name
echo ${os.name} runs ${os.name[0]} and ${os.name[-1]}
echo ${os.name[1]}
echo ${os}
echo ${nosuch}
echo ${os.name
echo a lone $
echo $a
echo ${os.name]}
echo ${os.name[x]}
echo \${os.name} and $x\ stay, ${os.name} goes
echo one\ backslash quotes ${the} rest

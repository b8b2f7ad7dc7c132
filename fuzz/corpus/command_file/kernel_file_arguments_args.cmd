echo count $? first [$1] second [$2] all [$*]
echo brace ${3} then $12

# One line of a floor plan, "name:used,used" (no ":" when it uses nothing):
# sets <name_var> to the name, <key_var> to it with "/" as "__" (a variable
# name), and <uses_var> to the list of the names it uses.
macro(ril_read_floor_rule rule name_var key_var uses_var)
  string(REPLACE ":" ";" _rule_pair "${rule}")
  list(GET _rule_pair 0 ${name_var})
  list(LENGTH _rule_pair _rule_parts)
  set(${uses_var} "")
  if(_rule_parts GREATER 1)
    list(GET _rule_pair 1 ${uses_var})
    string(REPLACE "," ";" ${uses_var} "${${uses_var}}")
  endif()
  string(REPLACE "/" "__" ${key_var} "${${name_var}}")
endmacro()

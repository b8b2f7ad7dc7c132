# ril_result_codes(<list> <header> <source>): the constants and the text table
# of the result codes, made from the one list at configure time.
function(ril_result_codes list header source)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} _lines REGEX "^ERR_")
  set(_defines "")
  set(_rows "")
  set(_count 0)
  foreach(line IN LISTS _lines)
    if(NOT line MATCHES "^(ERR_[A-Z0-9_]+) +(-?[0-9]+)  (.*)$")
      message(FATAL_ERROR "${list}: cannot read the line \"${line}\"")
    endif()
    set(_name ${CMAKE_MATCH_1})
    set(_code ${CMAKE_MATCH_2})
    set(_text "${CMAKE_MATCH_3}")
    if(_code LESS 0)
      string(APPEND _defines "#define ${_name} (${_code})\n")
    else()
      string(APPEND _defines "#define ${_name} ${_code}\n")
    endif()
    if(NOT _text MATCHES "^-( +#.*)?$")
      string(REPLACE "\\" "\\\\" _text "${_text}")
      string(REPLACE "\"" "\\\"" _text "${_text}")
      string(APPEND _rows "    {${_code}, \"${_text}\"},\n")
      math(EXPR _count "${_count} + 1")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${header} CONTENT
"/* Made by the build from engine/kernel/interpreter/result_codes.txt. */
#ifndef RIL_ERRORS_H
#define RIL_ERRORS_H

${_defines}
#endif /* RIL_ERRORS_H */
" @ONLY)
  file(CONFIGURE OUTPUT ${source} CONTENT
"// Made by the build from engine/kernel/interpreter/result_codes.txt.
#include \"kernel/interpreter/error_table.h\"

namespace ril {

const error_entry error_table[] = {
${_rows}    {0, nullptr},
};

const int error_table_size = ${_count};

}  // namespace ril
" @ONLY)
endfunction()

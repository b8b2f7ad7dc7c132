# cmake -DLIST=<result_codes.txt> -DOUT=<errors.txt> -P errors_text.cmake
#
# The shipped error texts: one line per result code that has a text, the code,
# a tab and the text, in the list's order. Codes without a text ("-") are left
# out, as the engine prints them as undocumented.
file(STRINGS ${LIST} _lines REGEX "^ERR_")
set(_text "")
foreach(line IN LISTS _lines)
  if(NOT line MATCHES "^ERR_[A-Z0-9_]+ +(-?[0-9]+)  (.*)$")
    message(FATAL_ERROR "${LIST}: cannot read the line \"${line}\"")
  endif()
  set(_code ${CMAKE_MATCH_1})
  set(_message "${CMAKE_MATCH_2}")
  if(NOT _message MATCHES "^-( +#.*)?$")
    string(APPEND _text "${_code}\t${_message}\n")
  endif()
endforeach()
file(WRITE ${OUT}.part "${_text}")
file(RENAME ${OUT}.part ${OUT})

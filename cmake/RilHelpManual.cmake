# cmake -DHELP=<help.txt> -DOUT=<usrman.html> -P RilHelpManual.cmake
#
# Writes the commands' manual from the engine's help texts, so that both say
# the same: each "#topic:NAME" section up to "#end" becomes a heading and its
# text, as "help NAME" prints it (lines "##" left out); a comment line
# "## ---- Group ----" between sections heads the sections after it. Text is
# escaped for HTML and kept as written.
file(READ "${HELP}" _text)
string(REPLACE "\r" "" _text "${_text}")
# A CMake list cannot hold ";", "[", "]" or a trailing "\" as they stand:
# they travel as control characters and come back at the end.
string(ASCII 1 _semicolon)
string(ASCII 2 _open)
string(ASCII 3 _close)
string(ASCII 4 _backslash)
string(REPLACE "\\" "${_backslash}" _text "${_text}")
string(REPLACE ";" "${_semicolon}" _text "${_text}")
string(REPLACE "[" "${_open}" _text "${_text}")
string(REPLACE "]" "${_close}" _text "${_text}")
string(REPLACE "&" "&amp${_semicolon}" _text "${_text}")
string(REPLACE "<" "&lt${_semicolon}" _text "${_text}")
string(REPLACE ">" "&gt${_semicolon}" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")

# The id of a section: its name after "topic-"; the general help has none.
function(_section_id name out)
  if(name STREQUAL "")
    set(${out} "general" PARENT_SCOPE)
  else()
    set(${out} "topic-${name}" PARENT_SCOPE)
  endif()
endfunction()

set(_contents "")
set(_body "")
set(_inside FALSE)
foreach(line IN LISTS _lines)
  if(_inside)
    if(line STREQUAL "#end")
      string(APPEND _body "</pre>\n")
      set(_inside FALSE)
    elseif(NOT line STREQUAL "##")
      string(APPEND _body "${line}\n")
    endif()
  elseif(line MATCHES "^#topic:(.*)$")
    set(_name "${CMAKE_MATCH_1}")
    _section_id("${_name}" _id)
    set(_level 3)
    if(_name STREQUAL "")
      set(_name "General help")
      set(_level 2)
    endif()
    string(APPEND _contents "<a href=\"#${_id}\">${_name}</a>\n")
    string(APPEND _body "<h${_level} id=\"${_id}\">${_name}</h${_level}>\n<pre>")
    set(_inside TRUE)
  elseif(line MATCHES "^## ---- (.*) ----$")
    string(APPEND _contents "</p>\n<h3>${CMAKE_MATCH_1}</h3>\n<p>\n")
    string(APPEND _body "<h2>${CMAKE_MATCH_1}</h2>\n")
  endif()
endforeach()
if(_inside)
  message(FATAL_ERROR "${HELP}: the last section has no #end")
endif()

set(_page "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>RIL commands</title>
</head>
<body>
<h1>RIL commands</h1>
<p>Every command word of the engine with its options, an example and the
codes it answers: the texts the console prints for \"help\" and \"help WORD\".
Made from help.txt in the program folder.</p>
<h2>Contents</h2>
<p>
${_contents}</p>
${_body}</body>
</html>
")
string(REPLACE "${_semicolon}" ";" _page "${_page}")
string(REPLACE "${_open}" "[" _page "${_page}")
string(REPLACE "${_close}" "]" _page "${_page}")
string(REPLACE "${_backslash}" "\\" _page "${_page}")
get_filename_component(_folder "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${_folder}")
file(WRITE "${OUT}" "${_page}")

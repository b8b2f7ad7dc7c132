# Fails when a file of an engine folder includes a header of a folder that the
# folder does not use, or when a file of a topic sub-folder includes a header
# of a sibling topic that its topic does not use. RULES_FILE: one line
# "folder:used,used" per folder and "folder/topic:folder/used,..." per topic,
# each in floor order.
# A folder's tests/ may also include the shared fixtures of engine/testing;
# the files at a folder's root (its module headers) and its tests are no
# topic: any file of the folder may include them, and they may include any
# topic of their folder. Every sub-folder but tests/ needs its README.md.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/RilFloorRules.cmake)
file(STRINGS ${RULES_FILE} _rules)
set(_folders "")
set(_topics "")
foreach(rule IN LISTS _rules)
  ril_read_floor_rule("${rule}" _name _key _uses)
  set(_uses_${_key} ${_name} ${_uses})
  if(_name MATCHES "/")
    list(APPEND _topics ${_name})
  else()
    list(APPEND _folders ${_name})
  endif()
endforeach()

# topic_of(<path from engine/> <out>): "folder/topic" for a declared topic, else "".
function(topic_of path out)
  set(${out} "" PARENT_SCOPE)
  if(path MATCHES "^([a-z_]+/[a-z_]+)/")
    if(CMAKE_MATCH_1 IN_LIST _topics)
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
    endif()
  endif()
endfunction()

set(_broken "")
foreach(folder IN LISTS _folders)
  file(GLOB_RECURSE _files ${ENGINE}/${folder}/*.h ${ENGINE}/${folder}/*.cpp ${ENGINE}/${folder}/*.c)
  foreach(file IN LISTS _files)
    file(RELATIVE_PATH _rel ${ENGINE} ${file})
    set(_allowed ${_uses_${folder}})
    if(file MATCHES "/tests/")
      list(APPEND _allowed testing)
    endif()
    topic_of(${_rel} _topic)
    file(STRINGS ${file} _includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS _includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" _target "${line}")
      if(NOT _target IN_LIST _allowed)
        list(APPEND _broken "engine/${_rel}: ${line} (engine/${folder} uses: ${_uses_${folder}})")
      elseif(_topic AND _target STREQUAL folder)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" _path "${line}")
        topic_of(${_path} _target_topic)
        string(REPLACE "/" "__" _key "${_topic}")
        if(_target_topic AND NOT _target_topic IN_LIST _uses_${_key})
          list(APPEND _broken "engine/${_rel}: ${line} (engine/${_topic} uses: ${_uses_${_key}})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(_broken)
  string(REPLACE ";" "\n  " _text "${_broken}")
  message(FATAL_ERROR "Includes that break the engine's floors:\n  ${_text}")
endif()

# Each sub-folder of a folder but its tests opens with a README.md line that
# says what it holds.
set(_unsaid "")
foreach(folder IN LISTS _folders)
  file(GLOB _subs LIST_DIRECTORIES true ${ENGINE}/${folder}/*)
  foreach(sub IN LISTS _subs)
    if(IS_DIRECTORY ${sub} AND NOT sub MATCHES "/tests$" AND NOT EXISTS ${sub}/README.md)
      file(RELATIVE_PATH _rel ${ENGINE} ${sub})
      list(APPEND _unsaid "engine/${_rel}")
    endif()
  endforeach()
endforeach()
if(_unsaid)
  string(REPLACE ";" "\n  " _text "${_unsaid}")
  message(FATAL_ERROR "Engine sub-folders without their README.md line:\n  ${_text}")
endif()
file(TOUCH ${STAMP})

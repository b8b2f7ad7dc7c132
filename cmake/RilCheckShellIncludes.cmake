# Fails when the shell reaches the engine other than through its public
# headers (engine/include, with the generated ril_errors.h), when a folder of
# shell/lib or shell/app includes a header of a folder of its tree that it
# does not use, when shell/lib includes the program's headers (shell/app), or
# when the setup program (setup/) includes any engine or shell header.
#
#   cmake -DROOT=<source tree> -DRULES_FILE=<file> -DSTAMP=<file> -P RilCheckShellIncludes.cmake
#
# RULES_FILE: one line "tree/folder:used,used" per floor ("lib/views:core,protocol"),
# in floor order. A folder's tests/, testing/ and bench/ are no floor: they
# may include any folder of their tree and of the trees below.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/RilFloorRules.cmake)
file(GLOB _public RELATIVE ${ROOT}/engine/include ${ROOT}/engine/include/*.h)
list(APPEND _public ril_errors.h)
set(_public_text "engine/include (${_public})")
string(REPLACE ";" ", " _public_text "${_public_text}")

set(_free_folders tests testing bench)
file(STRINGS ${RULES_FILE} _rules)
foreach(rule IN LISTS _rules)
  ril_read_floor_rule("${rule}" _name _key _uses)
  set(_uses_${_key} ${_uses})
  set(_declared_${_key} TRUE)
endforeach()

# Every header of a tree as paths relative to the tree: an include that is
# not a header of the including tree names one of them when the header's
# path ends with the included name.
function(_headers tree out)
  file(GLOB_RECURSE _files RELATIVE ${ROOT}/${tree} ${ROOT}/${tree}/*.h)
  set(${out} ${_files} PARENT_SCOPE)
endfunction()
_headers(engine _engine_headers)
_headers(shell/app _app_headers)

function(_names_header name headers out)
  set(_hit FALSE)
  foreach(header IN LISTS headers)
    if(header STREQUAL name OR header MATCHES "/${name}$")
      set(_hit TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${_hit} PARENT_SCOPE)
endfunction()

# _floor_rule(<tree> <folder> <name> <out>): why an include of <name>, a
# header of shell/<tree>, breaks the floors of shell/<tree>/<folder>; empty
# when it does not.
function(_floor_rule tree folder name out)
  set(${out} "" PARENT_SCOPE)
  string(REGEX MATCH "^[a-z_]+" _target "${name}")
  if(folder IN_LIST _free_folders OR _target STREQUAL folder)
    return()
  endif()
  if(NOT _declared_${tree}__${folder})
    set(${out} "shell/${tree}/${folder} is no floor of shell/CMakeLists.txt" PARENT_SCOPE)
    return()
  endif()
  if(NOT _target IN_LIST _uses_${tree}__${folder})
    set(_list "${_uses_${tree}__${folder}}")
    if(NOT _list)
      set(_list "nothing")
    endif()
    string(REPLACE ";" ", " _list "${_list}")
    set(${out} "shell/${tree}/${folder} uses: ${_list}" PARENT_SCOPE)
  endif()
endfunction()

set(_broken "")
# _check(<tree>): notes every include of the tree that breaks a rule.
function(_check tree)
  file(GLOB_RECURSE _files ${ROOT}/${tree}/*.h ${ROOT}/${tree}/*.cpp)
  foreach(file IN LISTS _files)
    file(RELATIVE_PATH _rel ${ROOT} ${file})
    set(_folder "")
    if(_rel MATCHES "^shell/(lib|app)/([a-z_]+)/")
      set(_side ${CMAKE_MATCH_1})
      set(_folder ${CMAKE_MATCH_2})
    endif()
    file(STRINGS ${file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS _includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" _name "${line}")
      string(REGEX REPLACE "^.*/" "" _base "${_name}")
      get_filename_component(_dir ${file} DIRECTORY)
      set(_why "")
      set(_header "${_name}")
      if(EXISTS ${_dir}/${_name})
        # Beside the including file.
      elseif(tree STREQUAL "setup")
        if(EXISTS ${ROOT}/setup/${_name})
        elseif(_base IN_LIST _public OR _name MATCHES "^(engine|shell)/")
          set(_why "setup/ includes no engine or shell header")
        else()
          _names_header("${_name}" "${_engine_headers}" _hit)
          if(_hit)
            set(_why "setup/ includes no engine or shell header")
          endif()
        endif()
      elseif(_folder AND EXISTS ${ROOT}/shell/${_side}/${_name})
        set(_header "shell/${_side}/${_name}")
        _floor_rule(${_side} ${_folder} "${_name}" _why)
      elseif(_side STREQUAL "app" AND EXISTS ${ROOT}/shell/lib/${_name})
        # The program uses all of the component library.
      elseif(_name IN_LIST _public)
      else()
        _names_header("${_name}" "${_engine_headers}" _hit)
        if(_hit OR _name MATCHES "^engine/")
          set(_why "the shell uses only ${_public_text}")
        elseif(_side STREQUAL "lib")
          _names_header("${_name}" "${_app_headers}" _hit)
          if(_hit OR _name MATCHES "^app/")
            set(_header "shell/app/${_name}")
            set(_why "shell/lib includes nothing of shell/app")
          endif()
        endif()
      endif()
      if(_why)
        list(APPEND _broken "${_rel} includes ${_header} (${_why})")
      endif()
    endforeach()
  endforeach()
  set(_broken ${_broken} PARENT_SCOPE)
endfunction()

_check(shell/lib)
_check(shell/app)
_check(setup)

if(_broken)
  string(REPLACE ";" "\n  " _text "${_broken}")
  message(FATAL_ERROR "Includes that break the shell's floors:\n  ${_text}")
endif()
file(TOUCH ${STAMP})

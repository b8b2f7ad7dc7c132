cmake_minimum_required(VERSION 3.20)
# Compiles each public header of a folder alone, as a host's first include,
# in one language: every header must hold for a C host and for a C++17 one.
# cmake -DCOMPILER=cc -DLANGUAGE=c|c++ -DSTANDARD=c11|c++17 -DINCLUDE=<folder>
#       -DWORK=<scratch folder> -P compile_headers.cmake
file(GLOB _headers RELATIVE ${INCLUDE} ${INCLUDE}/*.h)
# The folder as staged: a missing header fails here, not as a quiet pass.
foreach(expected ril.h ril_errors.h ril_graphics.h ril_windows.h screen_colours.h)
  if(NOT expected IN_LIST _headers)
    message(FATAL_ERROR "${INCLUDE} has no ${expected}")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})
set(_failed)
foreach(header IN LISTS _headers)
  set(_source ${WORK}/${header}.${LANGUAGE}.src)
  # A declaration after it: a header of macros alone leaves C an empty unit.
  file(WRITE ${_source} "#include \"${header}\"\ntypedef int included_alone;\n")
  execute_process(
    COMMAND ${COMPILER} -x ${LANGUAGE} -std=${STANDARD} -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror
            -fsyntax-only -I ${INCLUDE} ${_source}
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_rc EQUAL 0)
    message(STATUS "${header}: compiles as ${STANDARD}")
  else()
    message("${header} does not compile as ${STANDARD}:\n${_out}")
    list(APPEND _failed ${header})
  endif()
endforeach()
if(_failed)
  message(FATAL_ERROR "Headers that do not compile as ${STANDARD}: ${_failed}")
endif()

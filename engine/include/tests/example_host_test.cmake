cmake_minimum_required(VERSION 3.20)
# The example host shipped in examples/, built as a host outside the tree
# builds it: from the staged folder's include/ and libril.so alone, with
# nothing of the source or build tree; then run without a display.
# cmake -DCOMPILER=cc -DFLAGS="<sanitizer flags>" -DSTAGE=<staged folder>
#       -DWORK=<scratch folder> -P example_host_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
separate_arguments(_flags UNIX_COMMAND "${FLAGS}")
execute_process(
  COMMAND ${COMPILER} ${_flags} -std=c11 -Wall -Wextra -Wpedantic -Werror -I ${STAGE}/include
          ${STAGE}/examples/host.c -L ${STAGE} -lril -Wl,-rpath,${STAGE} -o ${WORK}/host
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "examples/host.c does not build from the staged folder:\n${_out}")
endif()

unset(ENV{DISPLAY})
# run_host(<expected exit code> <texts the output must hold> -- <arguments>)
function(run_host expected)
  cmake_parse_arguments(PARSE_ARGV 1 _r "" "" "SAYS;ARGS")
  execute_process(COMMAND ${WORK}/host ${_r_ARGS} WORKING_DIRECTORY ${STAGE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "host ${_r_ARGS}: exit ${rc}, not ${expected}\n${out}\n${err}")
  endif()
  foreach(text IN LISTS _r_SAYS)
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "host ${_r_ARGS}: no \"${text}\" in its output:\n${out}\n${err}")
    endif()
  endforeach()
  message(STATUS "host ${_r_ARGS}: exit ${rc}\n${out}")
endfunction()

# The lines given, their messages through the host's print function; the
# help file found in the home the host set.
run_host(0 SAYS "hello from a host" "no picture /g to show" "mkgrp"
         ARGS "echo hello from a host" "help mkgrp")
# The picture job: built, not shown without a display.
run_host(0 SAYS "no display: /g is not shown")
# The lines the example's own usage comment gives run as it says.
file(STRINGS ${STAGE}/examples/host.c _usage REGEX "^ \\* +\\./host \"")
string(REGEX MATCHALL "\"[^\"]*\"" _quoted "${_usage}")
if(NOT _quoted)
  message(FATAL_ERROR "examples/host.c gives no lines to run in its usage comment")
endif()
set(_lines "")
foreach(_line IN LISTS _quoted)
  string(REGEX REPLACE "^\"(.*)\"$" "\\1" _line "${_line}")
  list(APPEND _lines "${_line}")
endforeach()
run_host(0 SAYS "hello" ARGS ${_lines})
# A line that fails: the engine's error message, and the host's exit code.
run_host(1 SAYS "Returned error -320" ARGS "nosuchword")

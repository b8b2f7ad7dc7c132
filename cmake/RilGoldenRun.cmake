# cmake -DRILRUN=... -DCASE=<dir>/<case> -DWORK=<scratch> [-DSTAGE=<staged folder>]
#       [-DERR=<expected standard error>] -P RilGoldenRun.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/RilGoldenRules.cmake)

set(update OFF)
if("$ENV{RIL_UPDATE_GOLDEN}" STREQUAL "1")
  set(update ON)
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(DEFINED STAGE)
  file(COPY ${STAGE}/ DESTINATION ${WORK} PATTERN rilshell EXCLUDE PATTERN libril.so EXCLUDE)
endif()
if(IS_DIRECTORY ${CASE}.in)
  file(COPY ${CASE}.in/ DESTINATION ${WORK})
endif()
file(WRITE ${WORK}/ril.ini "[RIL]\nRILHOME=${WORK}/\n")
set(ENV{RIL_PROFILE} ${WORK}/ril.ini)
# Golden output is what rilrun prints without a display: with one, show
# would open windows instead of printing what it was asked.
unset(ENV{DISPLAY})

# The lines come as typed at the console: a failing line prints the
# engine's report alone, and makes the exit status 1. A sanitizer's report
# (also exit status 1) fails the case.
execute_process(COMMAND ${RILRUN}
  INPUT_FILE ${CASE}.cmd
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT (rc EQUAL 0 OR rc EQUAL 1) OR err MATCHES "Sanitizer|runtime error")
  message(FATAL_ERROR "rilrun exited with ${rc}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
if(NOT err STREQUAL "")
  message("--- stderr of rilrun\n${err}")
endif()

set(failed "")

# compare(<expected file> <actual text> <label>)
function(compare expected actual label)
  if(update)
    get_filename_component(d ${expected} DIRECTORY)
    file(MAKE_DIRECTORY ${d})
    file(WRITE ${expected} "${actual}")
    return()
  endif()
  if(NOT EXISTS ${expected})
    set(failed "${failed}\n  ${label}: no expected file ${expected}" PARENT_SCOPE)
    return()
  endif()
  file(READ ${expected} want)
  if(NOT want STREQUAL actual)
    set(got ${WORK}/.actual/${label})
    file(WRITE ${got} "${actual}")
    execute_process(COMMAND diff -u ${expected} ${got} OUTPUT_VARIABLE d)
    message("--- ${label} differs\n${d}")
    set(failed "${failed}\n  ${label}" PARENT_SCOPE)
  endif()
endfunction()

ril_golden_normalise(out ${WORK})
compare(${CASE}.out "${out}" stdout)
if(DEFINED ERR)
  compare(${ERR} "${err}" stderr)
endif()

if(IS_DIRECTORY ${CASE}.expect)
  file(GLOB_RECURSE expected_files RELATIVE ${CASE}.expect ${CASE}.expect/*)
  foreach(rel IN LISTS expected_files)
    set(produced ${WORK}/${rel})
    get_filename_component(ext ${rel} LAST_EXT)
    string(REPLACE "." "" ext "${ext}")
    if(NOT EXISTS ${produced})
      set(failed "${failed}\n  ${rel}: not produced")
    elseif(ext IN_LIST RIL_GOLDEN_BINARY_EXTENSIONS)
      if(update)
        file(COPY_FILE ${produced} ${CASE}.expect/${rel})
      else()
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CASE}.expect/${rel} ${produced}
          RESULT_VARIABLE same)
        if(NOT same EQUAL 0)
          set(failed "${failed}\n  ${rel}")
        endif()
      endif()
    else()
      file(READ ${produced} text)
      ril_golden_normalise(text ${WORK})
      compare(${CASE}.expect/${rel} "${text}" ${rel})
    endif()
  endforeach()
endif()

if(failed)
  message(FATAL_ERROR "golden case ${CASE} failed:${failed}")
endif()

# Read by CTest for a program of ril_test_suites() (RilTestSuites.cmake):
# lists its suites when the program is newer than the last list, then adds a
# test per suite. Set by the includer: _ril_target, _ril_program, _ril_list, _ril_dir,
# _ril_case_timeout (may be empty), _ril_properties.

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

function(_ril_write_suites)
  execute_process(COMMAND "${_ril_program}" --gtest_list_tests
    WORKING_DIRECTORY "${_ril_dir}" TIMEOUT 60
    OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "${_ril_program} --gtest_list_tests ended with ${_status}:\n${_out}${_err}")
  endif()
  # A parameter's text after "#" may hold any character: a list of lines
  # must not split or group at it.
  string(REGEX REPLACE "[][;]" "_" _out "${_out}")
  string(REGEX MATCHALL "[^\n]+" _lines "${_out}")
  set(_text "")
  set(_suite "")
  set(_cases 0)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #]+)\\.( *#.*)?$")
      set(_next "${CMAKE_MATCH_1}")
      _ril_add_suite()
      set(_suite "${_next}")
      set(_cases 0)
    elseif(_line MATCHES "^  [^ ]" AND NOT _suite STREQUAL "")
      math(EXPR _cases "${_cases} + 1")
    endif()
  endforeach()
  _ril_add_suite()
  file(WRITE "${_ril_list}" "${_text}")
endfunction()

# The test of the suite read last (_suite, _cases), appended to _text.
# GoogleTest leaves out a disabled suite's cases unless asked.
macro(_ril_add_suite)
  if(NOT _suite STREQUAL "" AND _cases GREATER 0 AND NOT _suite MATCHES "^(.*/)?DISABLED_")
    string(APPEND _text "add_test([==[${_suite}]==] [==[${_ril_program}]==] [==[--gtest_filter=${_suite}.*]==])\n")
    string(APPEND _text "set_tests_properties([==[${_suite}]==] PROPERTIES WORKING_DIRECTORY [==[${_ril_dir}]==]")
    if(NOT _ril_case_timeout STREQUAL "")
      math(EXPR _timeout "${_ril_case_timeout} * ${_cases}")
      string(APPEND _text " TIMEOUT ${_timeout}")
    endif()
    string(APPEND _text " \${_ril_properties})\n")
  endif()
endmacro()

if(NOT EXISTS "${_ril_program}")
  # Not built yet: a test that fails, naming the program.
  add_test("${_ril_target}_NOT_BUILT" "${_ril_target}_NOT_BUILT")
elseif(NOT EXISTS "${_ril_list}" OR "${_ril_program}" IS_NEWER_THAN "${_ril_list}")
  _ril_write_suites()
endif()
if(EXISTS "${_ril_list}")
  include("${_ril_list}")
endif()
cmake_policy(POP)

# ril_test_suites(<target> [CASE_TIMEOUT <seconds>] [PROPERTIES <name> <value>...])
#
# One CTest test per GoogleTest suite of <target>, named after the suite and
# run as `<target> --gtest_filter=<suite>.*`. A test process under the
# sanitizers costs about 0.15 s of processor time to start and end (the
# sanitizers' set-up, the leak check), which one process per case paid some
# 2,500 times a run. The cases of a suite run in one process as they do
# when a developer runs the program; GoogleTest's output names each case
# that failed, and `--gtest_filter=<suite>.<case>` runs one alone.
#
# The suites are listed when CTest starts and the program is newer than the
# last list (TEST_INCLUDE_FILES, as GoogleTest's own discovery does).
# PROPERTIES are set on every suite's test; CASE_TIMEOUT caps a case, so a
# suite's test gets that many seconds for each of its cases.
function(ril_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 _s "" "CASE_TIMEOUT" "PROPERTIES")
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(_props "")
  foreach(_p IN LISTS _s_PROPERTIES)
    string(APPEND _props " [==[${_p}]==]")
  endforeach()
  file(GENERATE OUTPUT ${_base}_suites_include.cmake CONTENT
"set(_ril_target [==[${target}]==])
set(_ril_program [==[$<TARGET_FILE:${target}>]==])
set(_ril_list [==[${_base}_suites.cmake]==])
set(_ril_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(_ril_case_timeout [==[${_s_CASE_TIMEOUT}]==])
set(_ril_properties ${_props})
include([==[${PROJECT_SOURCE_DIR}/cmake/RilTestSuitesAdd.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_suites_include.cmake)
endfunction()

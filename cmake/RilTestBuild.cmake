# How test code is built. The test executables are most of what ./test.sh
# builds and runs, so every one of them gets, through ril_test_code(<target>):
# - under the sanitizers, -Og instead of the engine's -O1 (RIL_TEST_CODE_OPTIONS,
#   set in RilSanitizers.cmake): the same checks, half the compile time; the
#   engine the tests drive stays at -O1;
# - under the sanitizers, a precompiled header of GoogleTest and the standard
#   headers the tests use most. The engine's test executables share one
#   (ril_test_pch); a target built with other flags names its own headers
#   with PCH_HEADERS. The optimised builds go without: there GCC 12
#   inlines std::string differently behind the header and reports false
#   overflows, and they check that every test source includes what it uses;
# - the engine's test executables are linked as fixed-address programs
#   (-no-pie): CTest starts one process per test case, and the loader's
#   relocations of a position-independent one were a third of its start-up.
# A test target built with other flags than the engine's (the Qt tests, the
# setup program's) takes the test code's optimisation alone (CODE_ONLY): Qt's
# headers ask for position-independent code, and the engine tests' header
# is made with the engine's flags.

set(RIL_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <fstream>
  <functional> <limits> <memory> <optional> <random> <sstream> <string> <vector>)

# An executable with POSITION_INDEPENDENT_CODE off then links with -no-pie.
include(CheckPIESupported)
check_pie_supported()

if(RIL_SANITIZE OR RIL_SANITIZE_THREAD)
  set(RIL_TEST_PCH ON)
else()
  set(RIL_TEST_PCH OFF)
endif()

# ril_test_code(<target> [CODE_ONLY] [PCH_HEADERS <header>...])
function(ril_test_code target)
  cmake_parse_arguments(PARSE_ARGV 1 _t "CODE_ONLY" "" "PCH_HEADERS")
  target_compile_options(${target} PRIVATE ${RIL_TEST_CODE_OPTIONS})
  if(_t_CODE_ONLY)
    return()
  endif()
  if(_t_PCH_HEADERS)
    if(RIL_TEST_PCH)
      target_precompile_headers(${target} PRIVATE ${_t_PCH_HEADERS})
    endif()
    return()
  endif()
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "EXECUTABLE")
    return()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  if(NOT RIL_TEST_PCH)
    return()
  endif()
  if(NOT TARGET ril_test_pch)
    # An executable of its own, built as the test executables are: the
    # compiler refuses a header made with other flags.
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/ril_test_pch.cpp CONTENT "// holds the precompiled header\n")
    add_executable(ril_test_pch EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/ril_test_pch.cpp)
    target_link_libraries(ril_test_pch PRIVATE ril_engine_config GTest::gtest GTest::gtest_main)
    ril_target_warnings(ril_test_pch)
    target_compile_options(ril_test_pch PRIVATE ${RIL_TEST_CODE_OPTIONS})
    set_target_properties(ril_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_precompile_headers(ril_test_pch PRIVATE ${RIL_TEST_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM ril_test_pch)
endfunction()

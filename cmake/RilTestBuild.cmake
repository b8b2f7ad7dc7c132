# How test code is built. The test executables are most of what ./test.sh
# builds and runs, so every one of them gets, through ril_test_code(<target>):
# - under the sanitizers, -O0 instead of the engine's -O1 (RIL_TEST_CODE_OPTIONS,
#   set in RilSanitizers.cmake): the same checks, a third less compile time
#   than -Og; the engine the tests drive stays at -O1;
# - the engine's test executables are linked as fixed-address programs
#   (-no-pie): a test process starts faster without the loader's
#   relocations of a position-independent one.
# - under the sanitizers, a unity build: the test sources of a program are
#   compiled eight to a unit, which halves their compile time (each header
#   and each inline function GoogleTest and Qt bring is compiled once per
#   unit, not per file). A precompiled header gains a unit nothing more, and
#   loading GCC's costs as much as it saves. Every test source still
#   compiles alone in the plain check (tools/plain_check.sh) and the Release
#   build. A source that clashes with one beside it (a helper of the same
#   name, a header that defines a name another file's helper takes) is
#   compiled alone: RIL_TEST_SOURCES_ALONE.
# A test target built with other flags than the engine's (the Qt tests, the
# setup program's) takes the test code's optimisation alone (CODE_ONLY): Qt's
# headers ask for position-independent code.

# An executable with POSITION_INDEPENDENT_CODE off then links with -no-pie.
include(CheckPIESupported)
check_pie_supported()

if(RIL_SANITIZE OR RIL_SANITIZE_THREAD)
  set(RIL_TEST_UNITY ON)
else()
  set(RIL_TEST_UNITY OFF)
endif()

# Test sources a unity build leaves alone (paths from the source tree's top).
set(RIL_TEST_SOURCES_ALONE
  engine/assembly/tests/unknown_options_test.cpp
  engine/fuzzy/tests/set_points_test.cpp
  engine/graphics/tests/image_items_test.cpp
  engine/image/tests/extreme_points_test.cpp
  engine/image/tests/point_statistics3d_test.cpp
  engine/kernel/tests/image_entries_test.cpp
  engine/methods/tests/framed_matrices_test.cpp
  setup/tests/wizard_window_test.cpp
  # Xlib's macros (Status, Bool) break the Qt headers of a source after it.
  shell/app/testing/window_system_input.cpp
  )

function(_ril_test_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # One file's helpers at file scope meet another's locals of the same name
  # in a unit; each file alone is checked for shadowing by the Release build
  # and the plain check.
  target_compile_options(${target} PRIVATE -Wno-shadow)
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    get_filename_component(_path ${_source} ABSOLUTE)
    file(RELATIVE_PATH _path ${PROJECT_SOURCE_DIR} ${_path})
    if(_path IN_LIST RIL_TEST_SOURCES_ALONE)
      set_source_files_properties(${_source} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# ril_test_code(<target> [CODE_ONLY])
function(ril_test_code target)
  cmake_parse_arguments(PARSE_ARGV 1 _t "CODE_ONLY" "" "")
  target_compile_options(${target} PRIVATE ${RIL_TEST_CODE_OPTIONS})
  get_target_property(_type ${target} TYPE)
  if(RIL_TEST_UNITY AND _type STREQUAL "EXECUTABLE")
    _ril_test_unity(${target})
  endif()
  if(_t_CODE_ONLY OR NOT _type STREQUAL "EXECUTABLE")
    return()
  endif()
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

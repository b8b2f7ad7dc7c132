# Each engine folder is one OBJECT library; libril.so is linked from all of
# them, and every unit test executable links the same objects directly.
#
# The folders are floors: ril_engine_folder(<name> USES <folders>) declares one,
# and a folder may use only folders declared before it, so no two folders
# depend on each other; inside a folder, ril_engine_topic declares its topic
# sub-folders the same way. ril_check_engine_layers() makes the build fail on
# an #include that reaches a folder or a topic the includer does not use.

add_library(ril_engine_config INTERFACE)
target_include_directories(ril_engine_config INTERFACE
  ${PROJECT_SOURCE_DIR}/engine
  ${PROJECT_SOURCE_DIR}/engine/include
  ${PROJECT_BINARY_DIR}/engine/include)
# Multiply and add stay two roundings everywhere, so results do not depend on
# the build (the map training's digests are compared bit for bit).
target_compile_options(ril_engine_config INTERFACE
  -fvisibility=hidden -fvisibility-inlines-hidden -ffp-contract=off)

set_property(GLOBAL PROPERTY RIL_ENGINE_OBJECTS "")
set_property(GLOBAL PROPERTY RIL_ENGINE_FOLDERS "")

# ril_engine_folder(<name> [USES <folder>...]): adds engine/<name> and notes
# which folders it may include from.
function(ril_engine_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 _f "" "" "USES")
  get_property(_known GLOBAL PROPERTY RIL_ENGINE_FOLDERS)
  foreach(used IN LISTS _f_USES)
    if(NOT used IN_LIST _known)
      message(FATAL_ERROR "engine/${name} uses ${used}, which is not declared before it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY RIL_ENGINE_FOLDERS ${name})
  string(REPLACE ";" "," _uses "${_f_USES}")
  set_property(GLOBAL APPEND PROPERTY RIL_ENGINE_LAYER_RULES "${name}:${_uses}")
  add_subdirectory(${name})
endfunction()

# ril_engine_topic(<folder>/<topic> [USES <topic>...]): declares a topic
# sub-folder of the folder whose CMakeLists.txt calls it, with the sibling
# topics it may include from, all declared before it. Files at the folder's
# root and in undeclared sub-folders are free of these rules.
function(ril_engine_topic path)
  cmake_parse_arguments(PARSE_ARGV 1 _t "" "" "USES")
  string(REGEX MATCH "^[a-z_]+" _folder "${path}")
  get_property(_known GLOBAL PROPERTY RIL_ENGINE_TOPICS_${_folder})
  set(_uses "")
  foreach(used IN LISTS _t_USES)
    if(NOT used IN_LIST _known)
      message(FATAL_ERROR "engine/${path} uses ${used}, which is not declared before it")
    endif()
    list(APPEND _uses "${_folder}/${used}")
  endforeach()
  string(REGEX REPLACE "^[a-z_]+/" "" _topic "${path}")
  set_property(GLOBAL APPEND PROPERTY RIL_ENGINE_TOPICS_${_folder} ${_topic})
  string(REPLACE ";" "," _uses "${_uses}")
  set_property(GLOBAL APPEND PROPERTY RIL_ENGINE_LAYER_RULES "${path}:${_uses}")
endfunction()

# ril_engine_directory(<target>): sources are the .c/.cpp files of the current
# directory and of its topic sub-folders (tests/ and entry/ are not part of it).
function(ril_engine_directory name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _src EXCLUDE REGEX "/(tests|entry)/")
  add_library(${name} OBJECT ${_src})
  target_link_libraries(${name} PUBLIC ril_engine_config)
  ril_target_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY RIL_ENGINE_OBJECTS ${name})
endfunction()

# ril_check_engine_layers(): a build step that runs before the engine compiles
# and again whenever a source or header changes.
function(ril_check_engine_layers)
  get_property(_rules GLOBAL PROPERTY RIL_ENGINE_LAYER_RULES)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
    ${PROJECT_SOURCE_DIR}/engine/*.c)
  string(REPLACE ";" "\n" _rules_text "${_rules}")
  set(_rules_file ${CMAKE_BINARY_DIR}/engine-layers.txt)
  file(CONFIGURE OUTPUT ${_rules_file} CONTENT "${_rules_text}\n")
  set(_stamp ${CMAKE_BINARY_DIR}/engine-layers.stamp)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} "-DENGINE=${PROJECT_SOURCE_DIR}/engine" "-DRULES_FILE=${_rules_file}"
            "-DSTAMP=${_stamp}" -P ${PROJECT_SOURCE_DIR}/cmake/RilCheckLayers.cmake
    DEPENDS ${_files} ${_rules_file} ${PROJECT_SOURCE_DIR}/cmake/RilCheckLayers.cmake
            ${PROJECT_SOURCE_DIR}/cmake/RilFloorRules.cmake
    COMMENT "Checking the includes between engine folders")
  add_custom_target(ril_engine_layers ALL DEPENDS ${_stamp})
  get_property(_objs GLOBAL PROPERTY RIL_ENGINE_OBJECTS)
  foreach(lib IN LISTS _objs)
    add_dependencies(${lib} ril_engine_layers)
  endforeach()
endfunction()

# ril_engine_tests(<dir> <name>): one GoogleTest executable from <dir>/tests/*.cpp,
# linked with every engine object library (never with libril.so: one copy of the
# engine's global state). Golden command files in <dir>/tests/golden become CTests too.
function(ril_engine_tests dir name)
  if(NOT RIL_BUILD_TESTS)
    return()
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(_tests)
    get_property(_objs GLOBAL PROPERTY RIL_ENGINE_OBJECTS)
    # A folder may add test helpers of a lower folder:
    # set_property(GLOBAL APPEND PROPERTY RIL_TESTS_SOURCES_<name> <files>).
    get_property(_helpers GLOBAL PROPERTY RIL_TESTS_SOURCES_${name})
    add_executable(${name} ${_tests} ${_helpers})
    target_link_libraries(${name} PRIVATE ril_testing ${_objs} ril_assembly_entry ril_engine_config GTest::gtest GTest::gmock GTest::gtest_main)
    ril_target_warnings(${name})
    ril_test_code(${name})
    target_compile_definitions(${name} PRIVATE RIL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # A folder may cap each test case's run time:
    # set_property(GLOBAL PROPERTY RIL_TESTS_TIMEOUT_<name> <seconds>).
    get_property(_timeout GLOBAL PROPERTY RIL_TESTS_TIMEOUT_${name})
    # No test may reach a display: the engine's windows are headless.
    ril_test_suites(${name} CASE_TIMEOUT "${_timeout}"
      PROPERTIES ENVIRONMENT "RIL_PROFILE=${RIL_TEST_PROFILE}"
                 ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
  endif()
  _ril_engine_display_tests(${dir} ${name})
  if(IS_DIRECTORY ${dir}/tests/golden)
    ril_add_golden_tests(${dir}/tests/golden)
  endif()
endfunction()

# Tests of the engine's windows on a display: <dir>/tests/xvfb/*.cpp with the
# folder's test helpers (its tests/*.cpp that are no *_test.cpp) make
# ril_<folder>_xvfb_tests, whose every test runs under an X server of its own
# (label xvfb). They may press keys and buttons through XTEST.
function(_ril_engine_display_tests dir name)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/tests/xvfb/*.cpp)
  if(NOT _tests)
    return()
  endif()
  file(GLOB _helpers CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  list(FILTER _helpers EXCLUDE REGEX "_test\\.cpp$")
  string(REGEX REPLACE "_tests$" "_xvfb_tests" _target ${name})
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(RIL_XTEST REQUIRED IMPORTED_TARGET xtst x11)
  get_property(_objs GLOBAL PROPERTY RIL_ENGINE_OBJECTS)
  add_executable(${_target} ${_tests} ${_helpers})
  target_include_directories(${_target} PRIVATE ${dir}/tests)
  target_link_libraries(${_target} PRIVATE ril_testing ${_objs} ril_assembly_entry ril_engine_config
                        PkgConfig::RIL_XTEST GTest::gtest GTest::gmock GTest::gtest_main)
  ril_target_warnings(${_target})
  ril_test_code(${_target})
  set_target_properties(${_target} PROPERTIES
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/shell/lib/testing/xvfb_run.sh)
  # Listing the tests starts an X server: more than the default 5 s on a
  # loaded machine.
  gtest_discover_tests(${_target}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "RIL_PROFILE=${RIL_TEST_PROFILE}" LABELS xvfb)
endfunction()

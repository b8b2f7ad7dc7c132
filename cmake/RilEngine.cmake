# Each engine directory is one OBJECT library; libril.so is linked from all of
# them, and every unit test executable links the same objects directly.

add_library(ril_engine_config INTERFACE)
target_include_directories(ril_engine_config INTERFACE
  ${PROJECT_SOURCE_DIR}/engine
  ${PROJECT_SOURCE_DIR}/engine/kernel)
target_compile_options(ril_engine_config INTERFACE -fvisibility=hidden -fvisibility-inlines-hidden)

set_property(GLOBAL PROPERTY RIL_ENGINE_OBJECTS "")

# ril_engine_directory(<name>): sources are the .c/.cpp files of the current
# directory and of its platform/ subdirectory (tests/ and entry/ are not part of it).
function(ril_engine_directory name)
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
    ${CMAKE_CURRENT_SOURCE_DIR}/platform/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/platform/*.c)
  add_library(${name} OBJECT ${_src})
  target_link_libraries(${name} PUBLIC ril_engine_config)
  ril_target_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY RIL_ENGINE_OBJECTS ${name})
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
    add_executable(${name} ${_tests})
    target_link_libraries(${name} PRIVATE ril_testing ${_objs} ril_engine_config GTest::gtest GTest::gmock GTest::gtest_main)
    ril_target_warnings(${name})
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "RIL_PROFILE=${RIL_TEST_PROFILE}")
  endif()
  if(IS_DIRECTORY ${dir}/tests/golden)
    ril_add_golden_tests(${dir}/tests/golden)
  endif()
endfunction()

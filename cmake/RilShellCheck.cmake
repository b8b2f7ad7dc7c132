# The shell's check build (RIL_SHELL_CHECK, test.sh's second build): the
# shell's library and program and the tests that build every kind of
# component and view, compiled by clang with UndefinedBehaviorSanitizer. Its
# checks of pointer conversions see a member pointer used before the
# constructor set it (ASan fills new memory with 0xbe bytes, and such a
# pointer is misaligned); GCC's do not. The tests run on the fake engine, so
# libril.so is a stand-in here: every export answers -999 ("Not implemented
# yet"), and no engine source is compiled.
option(RIL_SHELL_CHECK "Only the shell's check build: clang, UBSan, a stand-in engine" OFF)
if(NOT RIL_SHELL_CHECK)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "RIL_SHELL_CHECK needs clang (test.sh sets it up)")
endif()
set(RIL_BUILD_SETUP OFF CACHE BOOL "" FORCE)
set(_ril_ubsan -fsanitize=undefined -fno-sanitize-recover=all)
add_compile_options(${_ril_ubsan} -O0 -g1)
add_link_options(${_ril_ubsan})

# ril_engine_stand_in(): the target ril, with the public headers of the engine.
function(ril_engine_stand_in)
  set(_generated ${CMAKE_BINARY_DIR}/engine/include)
  ril_result_codes(${PROJECT_SOURCE_DIR}/engine/kernel/interpreter/result_codes.txt
    ${_generated}/ril_errors.h ${CMAKE_BINARY_DIR}/engine/kernel/error_texts.cpp)
  file(STRINGS ${PROJECT_SOURCE_DIR}/engine/exports.txt _exports REGEX "^[A-Za-z_][A-Za-z0-9_]*$")
  set(_source "/* Made by the build from engine/exports.txt: the stand-in engine of the shell's check build. */\n")
  foreach(sym IN LISTS _exports)
    string(APPEND _source "int ${sym}(void) { return -999; }\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/engine/stand_in.c CONTENT "${_source}")
  add_library(ril SHARED ${CMAKE_BINARY_DIR}/engine/stand_in.c)
  target_include_directories(ril PUBLIC ${PROJECT_SOURCE_DIR}/engine/include ${_generated})
endfunction()

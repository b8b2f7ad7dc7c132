# Sanitizers apply to everything built in this tree, tests and tools included,
# so an error anywhere fails the run.
option(RIL_SANITIZE_THREAD "Build with ThreadSanitizer (the threaded map training)" OFF)
if(RIL_SANITIZE AND RIL_SANITIZE_THREAD)
  message(FATAL_ERROR "RIL_SANITIZE and RIL_SANITIZE_THREAD cannot be combined")
endif()
#
# -g1 keeps the line tables and function names a report needs to name file,
# line and function, without the types and variables of -g (a third less
# compile time, half the object size). The test code is compiled at -O0
# (RilTestBuild.cmake): it only drives the engine, and the sanitizers check
# it all the same.
if(RIL_SANITIZE)
  set(_ril_san -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${_ril_san} -O1 -g1 -fno-omit-frame-pointer)
  add_link_options(${_ril_san})
  set(RIL_TEST_CODE_OPTIONS -O0)
endif()
if(RIL_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -O1 -g1 -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(RIL_TEST_CODE_OPTIONS -Og)
endif()
# The fuzz build: every object gets libFuzzer's coverage and the sanitizers;
# only the fuzz programs link the fuzzer itself.
if(RIL_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RIL_BUILD_FUZZ needs clang (./fuzz.sh sets it up)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
    -O1 -g -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Sanitizers apply to everything built in this tree, tests and tools included,
# so an error anywhere fails the run.
option(RIL_SANITIZE_THREAD "Build with ThreadSanitizer (the threaded map training)" OFF)
if(RIL_SANITIZE AND RIL_SANITIZE_THREAD)
  message(FATAL_ERROR "RIL_SANITIZE and RIL_SANITIZE_THREAD cannot be combined")
endif()
if(RIL_SANITIZE)
  set(_ril_san -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${_ril_san} -O1 -g -fno-omit-frame-pointer)
  add_link_options(${_ril_san})
endif()
if(RIL_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -O1 -g -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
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

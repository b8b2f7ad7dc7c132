# Warnings for our own targets; -Werror=format turns a bad printf argument into
# a build error. The test build (RIL_BUILD_TESTS, what ./test.sh and CI build)
# makes every warning an error, so the engine stays clean of shadowed names,
# silent conversions and old-style casts.
function(ril_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Werror=format
    -Wshadow -Wconversion -Wpedantic
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast>)
  # The shell's check build (clang, for its sanitizer) warns without failing.
  if(RIL_BUILD_TESTS AND NOT RIL_SHELL_CHECK)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports overlapping copies inside std::string's own
  # concatenation that cannot happen; the false report would stop an
  # optimised test build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
  endif()
endfunction()

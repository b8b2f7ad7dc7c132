# Warnings for our own targets; -Werror=format turns a bad printf argument into
# a build error. The test build (RIL_BUILD_TESTS, what ./test.sh and CI build)
# makes every warning an error, so the engine stays clean of shadowed names,
# silent conversions and old-style casts.
function(ril_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2 -Werror=format
    -Wshadow -Wconversion -Wpedantic
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast>)
  if(RIL_BUILD_TESTS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

option(RIL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(RIL_BUILD_TESTS "Build the unit and golden tests" ON)
option(RIL_BUILD_BENCH "Build the benchmarks in bench/" OFF)

option(RIL_BUILD_SHELL "Build the desktop shell (needs Qt 6)" ON)
option(RIL_BUILD_SETUP "Build the setup program (needs Qt 6)" ON)

if(NOT CMAKE_BUILD_TYPE AND NOT RIL_SANITIZE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
option(RIL_BUILD_FUZZ "Build the libFuzzer targets in fuzz/ (clang; see ./fuzz.sh)" OFF)

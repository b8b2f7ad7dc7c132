option(RIL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(RIL_BUILD_TESTS "Build the unit and golden tests" ON)
option(RIL_BUILD_BENCH "Build the benchmarks in bench/" OFF)

option(RIL_BUILD_SHELL "Build the desktop shell (needs Qt 6)" ON)
option(RIL_BUILD_SETUP "Build the setup program (needs Qt 6)" ON)

if(NOT CMAKE_BUILD_TYPE AND NOT RIL_SANITIZE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
option(RIL_BUILD_FUZZ "Build the libFuzzer targets in fuzz/ (clang; see ./fuzz.sh)" OFF)

# ccache, when installed, serves repeated builds; a machine without it builds
# the same. CCACHE_DISABLE=1 in the environment turns it off for one run (a
# timing run, tools/ci-time.sh).
option(RIL_CCACHE "Compile through ccache when it is installed" ON)
if(RIL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(RIL_CCACHE_PROGRAM ccache)
  if(RIL_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${RIL_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${RIL_CCACHE_PROGRAM})
  endif()
endif()

# LLVM's linker, when installed, links in about half the processor time of
# the default one; the many sanitizer test programs, each linked with the
# whole engine, are a good part of a test build. A machine without it links
# the same programs with the default linker.
option(RIL_LLD "Link with ld.lld when it is installed" ON)
if(RIL_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld RIL_HAVE_LLD)
  if(RIL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

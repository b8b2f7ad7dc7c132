#!/bin/sh
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, checks the test programs'
# sources once more as a build without the sanitizers has them, and runs
# every test; then builds the shell's windows with clang's
# UndefinedBehaviorSanitizer in build-shell-check/ and runs them.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
ril_install_packages $RIL_PACKAGES $RIL_TEST_PACKAGES
ril_make_locale de_DE.UTF-8

cmake -S . -B build-asan -G Ninja -DRIL_SANITIZE=ON >/dev/null
cmake --build build-asan
# clang's diagnostics of the test programs' sources without the sanitizers
# and with NDEBUG (tools/plain_check.sh): what only the sanitizer builds
# use, or only a checked invariant reads, fails here and not in a Release
# build with tests.
tools/plain_check.sh build-asan

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j"$(nproc)")

# The shell's check build (cmake/RilShellCheck.cmake): clang's
# UndefinedBehaviorSanitizer sees a member pointer used before it is set,
# which GCC's does not; new memory is filled with 0xbe bytes
# (MALLOC_PERTURB_), which makes such a pointer misaligned.
cmake -S . -B build-shell-check -G Ninja -DRIL_SHELL_CHECK=ON -DCMAKE_BUILD_TYPE=Check \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-shell-check --target ril_shell_check_tests
QT_QPA_PLATFORM=offscreen MALLOC_PERTURB_=65 build-shell-check/shell/ril_shell_check_tests --gtest_brief=1

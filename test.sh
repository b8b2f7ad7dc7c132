#!/bin/sh
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs every test; beside the
# tests it checks the test programs' sources once more as a build without
# the sanitizers has them, and builds the shell's windows with clang's
# UndefinedBehaviorSanitizer in build-shell-check/, whose tests run last.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
ril_install_packages $RIL_PACKAGES $RIL_TEST_PACKAGES
ril_make_locale de_DE.UTF-8

cmake -S . -B build-asan -G Ninja -DRIL_SANITIZE=ON >/dev/null
cmake --build build-asan

# The two checks below need no test run, and the tests leave the processors
# idle while they wait (for X servers, peers, timeouts): they run beside
# the tests at the lowest priority, so that the tests' deadlines hold, and
# their output is shown when they end.
cores=$(nproc)
# clang's diagnostics of the test programs' sources without the sanitizers
# and with NDEBUG (tools/plain_check.sh): what only the sanitizer builds
# use, or only a checked invariant reads, fails here and not in a Release
# build with tests.
nice -n 19 tools/plain_check.sh build-asan build-asan/plain-check -j"$cores" >build-asan/plain-check.log 2>&1 &
plain_check=$!
# The shell's check build (cmake/RilShellCheck.cmake): clang's
# UndefinedBehaviorSanitizer sees a member pointer used before it is set,
# which GCC's does not.
mkdir -p build-shell-check
(
    cmake -S . -B build-shell-check -G Ninja -DRIL_SHELL_CHECK=ON -DCMAKE_BUILD_TYPE=Check \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null &&
        nice -n 19 cmake --build build-shell-check --target ril_shell_check_tests -j"$cores"
) >build-shell-check/build.log 2>&1 &
shell_check=$!

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
(cd build-asan && ctest --output-on-failure -j"$cores") || status=$?
# CTest names a test it skipped; a suite's test passes with a case skipped
# inside it, so those cases are named here.
awk '$1 == "[" && $2 == "SKIPPED" && $3 == "]" && $4 ~ /\./ { print "skipped: " $4 }' \
    build-asan/Testing/Temporary/LastTest.log 2>/dev/null | sort -u

if wait "$plain_check"; then
    tail -n 1 build-asan/plain-check.log
else
    cat build-asan/plain-check.log
    echo "test.sh: the plain check failed (build-asan/plain-check.log)" >&2
    status=1
fi
if wait "$shell_check"; then
    # New memory is filled with 0xbe bytes (MALLOC_PERTURB_), which makes
    # such a pointer misaligned.
    QT_QPA_PLATFORM=offscreen MALLOC_PERTURB_=65 build-shell-check/shell/ril_shell_check_tests --gtest_brief=1 ||
        status=1
else
    cat build-shell-check/build.log
    echo "test.sh: the shell's check build failed (build-shell-check/build.log)" >&2
    status=1
fi
exit "$status"

#!/bin/sh
# Installs what is missing, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs every test.
set -eu
cd "$(dirname "$0")"
. tools/packages.sh
ril_install_packages $RIL_PACKAGES
ril_make_locale de_DE.UTF-8

cmake -S . -B build-asan -G Ninja -DRIL_SANITIZE=ON >/dev/null
cmake --build build-asan

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-asan
ctest --output-on-failure -j"$(nproc)"

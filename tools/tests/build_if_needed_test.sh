#!/bin/sh
# ril_build_if_needed on a small project with a globbed source list, as the
# engine's: build lines on the first build and after a change or a new
# source, none when nothing changed. Usage: build_if_needed_test.sh SCRATCH
set -eu
. "$(dirname "$0")/../build_if_needed.sh"
work="$1"
rm -rf "$work"
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(small C)
file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
add_executable(small ${sources})
CMAKE
echo 'int main(void) { return 0; }' >"$work/src/main.c"

failed=0
# expect lines|nothing CASE: builds; stderr must show the build's lines, or nothing.
expect() {
    ril_build_if_needed "$work/src" "$work/build" >"$work/out" 2>"$work/err"
    if [ -s "$work/out" ]; then
        echo "$2: the build wrote to stdout:"; cat "$work/out"; failed=1
    fi
    if [ "$1" = nothing ] && [ -s "$work/err" ]; then
        echo "$2: build lines although nothing was built:"; cat "$work/err"; failed=1
    fi
    if [ "$1" = lines ] && ! grep -q "Linking C executable small" "$work/err"; then
        echo "$2: no build lines:"; cat "$work/err"; failed=1
    fi
}
expect lines "first build"
expect nothing "nothing changed"
sleep 1
echo 'int main(void) { return 1; }' >"$work/src/main.c"
expect lines "a source changed"
expect nothing "nothing changed again"
echo 'int helper(void) { return 2; }' >"$work/src/helper.c"
expect lines "a source added"
rm -rf "$work"
exit $failed

#!/bin/sh
# ril_build_if_needed on a small project with a globbed source list, as the
# engine's: build lines on the first build and after a change or a new
# source, none when nothing changed; CMake configures only the first time,
# when a source is added and when the arguments change, never when nothing
# did. Usage: build_if_needed_test.sh SCRATCH
set -eu
. "$(dirname "$0")/../build_if_needed.sh"
work="$1"
rm -rf "$work"
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(small C)
file(APPEND ${CMAKE_BINARY_DIR}/configures "configured\n")
file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
add_executable(small ${sources})
CMAKE
echo 'int main(void) { return 0; }' >"$work/src/main.c"

failed=0
# expect lines|nothing CONFIGURES CASE [CMAKE_ARGS...]: builds; stderr must
# show the build's lines, or nothing, and CMake must have configured the
# folder CONFIGURES times in all.
expect() {
    what=$1 configures=$2 case=$3
    shift 3
    ril_build_if_needed "$work/src" "$work/build" "$@" >"$work/out" 2>"$work/err"
    if [ -s "$work/out" ]; then
        echo "$case: the build wrote to stdout:"; cat "$work/out"; failed=1
    fi
    if [ "$what" = nothing ] && [ -s "$work/err" ]; then
        echo "$case: build lines although nothing was built:"; cat "$work/err"; failed=1
    fi
    if [ "$what" = lines ] && ! grep -q "Linking C executable small" "$work/err"; then
        echo "$case: no build lines:"; cat "$work/err"; failed=1
    fi
    if [ "$(wc -l <"$work/build/configures")" -ne "$configures" ]; then
        echo "$case: configured $(wc -l <"$work/build/configures") times, not $configures"; failed=1
    fi
}
expect lines 1 "first build"
expect nothing 1 "nothing changed"
sleep 1
echo 'int main(void) { return 1; }' >"$work/src/main.c"
expect lines 1 "a source changed"
expect nothing 1 "nothing changed again"
echo 'int helper(void) { return 2; }' >"$work/src/helper.c"
expect lines 2 "a source added"
expect nothing 2 "nothing changed after the new source"
expect lines 3 "other arguments" -DCMAKE_BUILD_TYPE=Release
expect nothing 3 "the same arguments again" -DCMAKE_BUILD_TYPE=Release
echo 'int main(void) { syntax error }' >"$work/src/main.c"
if ril_build_if_needed "$work/src" "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1; then
    echo "a failing build: answered success"; failed=1
fi
rm -rf "$work"
exit $failed

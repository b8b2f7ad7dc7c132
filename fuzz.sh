#!/bin/sh
# ./fuzz.sh [TARGET] [SECONDS]
#
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ (it needs
# clang and its fuzzer runtime, and installs them when missing) and fuzzes
# TARGET for SECONDS (default 60), or every target in turn when TARGET is
# "all" or not given.
# One fuzzer process runs at a time. New inputs collect in
# build-fuzz/corpus/<target>/ beside the checked-in fuzz/corpus/<target>/;
# a finding lands in build-fuzz/findings/<target>/ (see fuzz/README.md).
set -eu
cd "$(dirname "$0")"
# Absolute paths: a target works inside a scratch folder of its own.
root=$(pwd)
. tools/packages.sh

target=${1:-all}
seconds=${2:-60}

# What fuzzing needs beyond the test build: clang and its fuzzer runtime
# (Debian's clang and libclang-rt-<version>-dev, the version clang's own).
fuzzer_works() {
    printf '#include <stddef.h>\n#include <stdint.h>\nint LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) { (void)d; (void)n; return 0; }\n' |
        clang -x c -fsanitize=fuzzer -o /dev/null - 2>/dev/null
}
if ! command -v clang >/dev/null 2>&1 || ! fuzzer_works; then
    echo "fuzz.sh needs clang and its fuzzer runtime (Debian: clang, libclang-rt-<version>-dev)"
    ril_install_packages clang
    if ! fuzzer_works; then
        version=$(clang -dumpversion | cut -d. -f1)
        ril_install_packages "libclang-rt-$version-dev"
    fi
    if ! fuzzer_works; then
        echo "fuzz.sh: clang cannot build a libFuzzer program (-fsanitize=fuzzer)" >&2
        exit 2
    fi
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DRIL_BUILD_FUZZ=ON -DRIL_BUILD_TESTS=OFF >/dev/null

# The targets: every fuzz/<name>_target.cpp (the engine's readers, and the
# shell's and the setup program's: shell_*, shell_app_*, setup_*).
all_targets() {
    for source in fuzz/*_target.cpp; do
        basename "$source" _target.cpp
    done
}

# libFuzzer flags of one target beyond the common ones.
target_flags() {
    case $1 in
    command_file) echo "-max_len=16384" ;;          # deep block nesting needs long files
    command_counts) echo "-malloc_limit_mb=2048" ;;  # one block beyond 2 GB is a finding
    *) echo "" ;;
    esac
}

if [ "$target" = all ]; then
    targets=$(all_targets)
elif [ -f "fuzz/${target}_target.cpp" ]; then
    targets=$target
else
    echo "no fuzz target $target" >&2
    exit 2
fi
for t in $targets; do
    cmake --build build-fuzz -j3 --target "fuzz_$t"
done

for t in $targets; do
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
    echo "== $t: $seconds s"
    # shellcheck disable=SC2046
    "$root/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        $(target_flags "$t") -print_final_stats=1 -artifact_prefix="$root/build-fuzz/findings/$t/" \
        "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t"
done

#!/bin/sh
# ./fuzz.sh [TARGET] [SECONDS]
#
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ (installing
# clang and its fuzzer runtime when missing) and fuzzes TARGET for SECONDS
# (default 60), or every target in turn when TARGET is "all" or not given.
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

# clang and the fuzzer runtime: the runtime package carries clang's version.
ril_install_packages clang
fuzzer_works() {
    printf '#include <stddef.h>\n#include <stdint.h>\nint LLVMFuzzerTestOneInput(const uint8_t *d, size_t n) { (void)d; (void)n; return 0; }\n' |
        clang -x c -fsanitize=fuzzer -o /dev/null - 2>/dev/null
}
if ! fuzzer_works; then
    version=$(clang -dumpversion | cut -d. -f1)
    ril_install_packages "libclang-rt-$version-dev"
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DRIL_BUILD_FUZZ=ON -DRIL_BUILD_TESTS=OFF >/dev/null

if [ "$target" = all ]; then
    targets=$(ls fuzz/*_target.cpp | sed 's|fuzz/||; s|_target.cpp||')
else
    targets=$target
fi
for t in $targets; do
    cmake --build build-fuzz -j3 --target "fuzz_$t"
done

for t in $targets; do
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
    echo "== $t: $seconds s"
    "$root/build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$root/build-fuzz/findings/$t/" \
        "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t"
done

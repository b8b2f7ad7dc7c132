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

# The targets: every <name>_target.cpp of these folders. The engine's
# readers are in fuzz/; the shell's and the setup program's readers (form
# descriptions, rilshell.ini, the setup package) go into shell/fuzz/ and
# setup/fuzz/ with their programs.
target_folders="fuzz shell/fuzz setup/fuzz"
all_targets() {
    for folder in $target_folders; do
        for source in "$folder"/*_target.cpp; do
            [ -f "$source" ] || continue
            basename "$source" _target.cpp
        done
    done
}

# The folder of a target's source and corpus.
target_folder() {
    for folder in $target_folders; do
        if [ -f "$folder/$1_target.cpp" ]; then echo "$folder"; return; fi
    done
    echo "no fuzz target $1" >&2
    exit 2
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
else
    targets=$target
fi
for t in $targets; do
    cmake --build build-fuzz -j3 --target "fuzz_$t"
done

for t in $targets; do
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
    echo "== $t: $seconds s"
    folder=$(target_folder "$t")
    # shellcheck disable=SC2046
    "$root/build-fuzz/$folder/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        $(target_flags "$t") -print_final_stats=1 -artifact_prefix="$root/build-fuzz/findings/$t/" \
        "$root/build-fuzz/corpus/$t" "$root/$folder/corpus/$t"
done

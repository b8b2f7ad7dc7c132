#!/bin/sh
# What ./test.sh costs on CI's 2-core machine: a fresh clone of the current
# commit, pinned to two cores, without ccache (a fresh machine has none).
#
#   tools/ci-time.sh [--run-sh] [DIR] [CORES]
#                                     DIR: new folder for the clone (default:
#                                     a temporary one), CORES: default 0,1
#
# Prints the total and its processor time, the build (the ninja log's span),
# the plain check's and the shell check build's spans, which run beside the
# tests, the tests (CTest's total) and the ten slowest tests; the rest of the
# total is the package check, the configure and the shell check's tests. The
# processor time tells what the run costs whatever else shares the machine.
# With --run-sh it times what a user's first ./run.sh costs instead (its
# release build, then the runner), and three later starts.
# Give the load average beside the figures when other work shares the
# machine.
set -eu
mode=test
if [ "${1:-}" = --run-sh ]; then
    mode=run
    shift
fi
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
dir=${1:-$(mktemp -d /tmp/ril-ci-time.XXXXXX)/ril}
cores=${2:-0,1}
git clone -q "$repo" "$dir"
git -C "$dir" checkout -q "$(git -C "$repo" rev-parse HEAD)"
echo "clone of $(git -C "$dir" rev-parse --short HEAD) in $dir, cores $cores"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

if [ $mode = run ]; then
    # No display: run.sh starts the runner, which runs one line.
    start=$(date +%s%N)
    status=0
    (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY CCACHE_DISABLE=1 taskset -c "$cores" \
        ./run.sh -e "echo built" >run.log 2>&1) || status=$?
    end=$(date +%s%N)
    echo "load average at end:   $(cut -d' ' -f1-3 /proc/loadavg)"
    echo "first ./run.sh: exit status $status, $(((end - start) / 1000000000)) s (log: $dir/run.log)"
    # The processor time (user, system) tells what the build costs whatever
    # else shares the machine: on two idle cores it takes about half of it.
    times >"$dir/times.txt"  # here, not in a pipe: a subshell has no children
    echo "processor time of the build (user, system): $(tail -n 1 "$dir/times.txt")"
    for i in 1 2 3; do
        start=$(date +%s%N)
        (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY ./run.sh -e "echo again" >again.log 2>&1)
        end=$(date +%s%N)
        echo "later ./run.sh: $(((end - start) / 1000000)) ms, $(grep -cv '^again$\|^RIL> echo again$' "$dir/again.log") other lines"
    done
    exit "$status"
fi

start=$(date +%s)
status=0
CCACHE_DISABLE=1 taskset -c "$cores" "$dir/test.sh" >"$dir/test.log" 2>&1 || status=$?
end=$(date +%s)

echo "load average at end:   $(cut -d' ' -f1-3 /proc/loadavg)"
echo "test.sh exit status $status, total $((end - start)) s (log: $dir/test.log)"
times >"$dir/times.txt"
echo "processor time of test.sh (user, system): $(tail -n 1 "$dir/times.txt")"
awk -F'\t' '!/^#/ { if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2 }
    END { printf "build: %d s (ninja log)\n", (last - first) / 1000 }' "$dir/build-asan/.ninja_log"
if [ -f "$dir/build-asan/plain-check/.ninja_log" ]; then
    awk -F'\t' '!/^#/ { if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2 }
        END { printf "plain check: %d s (ninja log, beside the tests)\n", (last - first) / 1000 }' "$dir/build-asan/plain-check/.ninja_log"
fi
if [ -f "$dir/build-shell-check/.ninja_log" ]; then
    awk -F'\t' '!/^#/ { if (first == "" || $1 < first) first = $1; if ($2 > last) last = $2 }
        END { printf "shell check build: %d s (ninja log, beside the tests)\n", (last - first) / 1000 }' "$dir/build-shell-check/.ninja_log"
fi
grep 'Total Test time' "$dir/test.log" | sed 's/^/tests: /'
echo "ten slowest tests:"
sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) [ .]*Passed *\([0-9.]*\) sec$/\2 \1/p' "$dir/test.log" |
    sort -rn | head -10 | sed 's/^/  /'
exit "$status"

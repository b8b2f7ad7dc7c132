#!/usr/bin/python3
"""The engine's worker threads, as a user meets them: map training of
2 x 10^5 records of 50 fields (`load` + `som -l 6` in rilrun -f), run under
a one-core affinity mask (taskset) with the default worker count and with
RIL_THREADS=1, the two taking turns, each timed in rilrun's processor
seconds: with the count taken from the mask the two take the same time.
Then the thread scaling of the training on one thread per core of --cores
(default: the first four cores the process may use): the benchmark
BM_WholeTraining/200000/50/6 on 1, 2 and 4 threads. Its processor seconds
give both figures, so that they hold on a busy machine: the longest path
(the calling thread's work outside the shares plus the shares of the
busiest thread: how long the training takes with a core for each thread)
and the work of all threads (how much more the threads do than one). The
wall time is printed beside them. No peer: the result lines give the times
and the ratios."""

import json
import os
import statistics
import subprocess
import sys
import tempfile

import peerbench

run = peerbench.start("worker threads: default count under a one-core mask, thread scaling of map training")
np = peerbench.peer("python3-numpy", "numpy")
if np is None:
    raise SystemExit("numpy makes the input; nothing run")

records, fields = (20000 if run.quick else 200000), 50
library = peerbench.library_path(run)
rilrun = peerbench.rilrun_path(run, library)
bench = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(library))), "bench", "ril_bench")
cores = sorted(peerbench.parse_cores(run.cores) if run.cores else os.sched_getaffinity(0))

folder = tempfile.mkdtemp(prefix="peerbench-workers")
data = os.path.join(folder, "train.txt")
rng = np.random.default_rng(7)
middle = rng.uniform(0.0, 10.0, size=(8, fields))
x = (middle[rng.integers(0, 8, size=records)] + rng.normal(0.0, 1.0, size=(records, fields))).astype(np.float32)
with open(data, "w") as out:
    out.write("\t".join("f%d" % f for f in range(fields)) + "\n")
    np.savetxt(out, x, fmt="%.4f", delimiter="\t")
job = os.path.join(folder, "job.cmd")
with open(job, "w") as out:
    out.write("load %s -n d\nsom -d d -sout m -l 6\n" % data)


def env(threads):
    e = dict(os.environ)
    e["LD_LIBRARY_PATH"] = os.path.dirname(os.path.abspath(library))
    e.pop("RIL_THREADS", None)
    if threads:
        e["RIL_THREADS"] = str(threads)
    return e


def training(threads):
    """One side: rilrun -f job on the first core alone, timed in rilrun's
    processor seconds (all its threads), not this script's."""
    def side():
        done = subprocess.run(["taskset", "-c", str(cores[0]), rilrun, "-f", job], env=env(threads),
                              stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            raise RuntimeError("rilrun -f %s failed" % job)
    side.cpu_clock = peerbench.children_cpu_seconds
    return side


if rilrun:
    print("rilrun: %s, one core: %d" % (rilrun, cores[0]))
    medians = peerbench.side_by_side(run, {"default worker count": training(None), "RIL_THREADS=1": training(1)},
                                     repeats=min(run.repeats, 3), warmup=min(run.warmup, 1))
    a, b = medians["default worker count"][0], medians["RIL_THREADS=1"][0]
    print("RESULT workers on one core | default %.3f s | RIL_THREADS=1 %.3f s | default / one thread %.2f" % (a, b, a / b))
else:
    print("no rilrun beside %s: the default count not measured" % library)

def training_path(result, threads):
    """Processor seconds of a training on its longest path: what the calling
    thread did besides its own shares, plus the shares of the thread that
    had the most (every thread on a core of its own would take this long).
    Answers it and the work of all threads."""
    shares = [result["work_s_%d" % t] for t in range(threads)]
    outside_shares = max(0.0, result["cpu_time"] - shares[0])
    return outside_shares + max(shares), outside_shares + sum(shares)


if os.path.exists(bench) and len(cores) >= 4:
    four = ",".join(str(c) for c in cores[:4])
    print("thread scaling on cores %s (%s), load average %s" % (four, bench, peerbench.load_average()))
    path = {1: [], 2: [], 4: []}
    work = {1: [], 2: [], 4: []}
    wall = {1: [], 2: [], 4: []}
    for _ in range(run.repeats):
        for threads in (1, 2, 4):
            out = subprocess.run(["taskset", "-c", four, bench,
                                  "--benchmark_filter=BM_WholeTraining/200000/50/6/%d/" % threads,
                                  "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
            result = json.loads(out)["benchmarks"][0]
            longest, total = training_path(result, threads)
            path[threads].append(longest)
            work[threads].append(total)
            wall[threads].append(result["real_time"])
    one = statistics.median(path[1])
    one_work = statistics.median(work[1])
    for threads in (1, 2, 4):
        t = statistics.median(path[threads])
        w = statistics.median(work[threads])
        print("RESULT map training on %d thread%s | longest path %.3f s processor (runs %s) | speed-up %.2f | "
              "work of all threads %.2f s (%+.0f %% against one thread's %.2f s) | wall %.3f s | load average %s" % (
                  threads, "" if threads == 1 else "s", t, " ".join("%.2f" % v for v in path[threads]), one / t,
                  w, 100.0 * (w / one_work - 1.0), one_work, statistics.median(wall[threads]),
                  peerbench.load_average()))
else:
    print("no %s or fewer than 4 cores: the thread scaling not measured" % bench)

os.remove(data)
os.remove(job)
os.rmdir(folder)

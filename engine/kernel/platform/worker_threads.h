// How many threads the engine's parallel work may use: set_worker_threads,
// else RIL_THREADS read at start-up (1 .. 64), else the processors the
// process may use (its affinity mask, lowered to its control group's CPU
// quota when one is set; at most 8). Results never depend on it.
#pragma once

namespace ril {

int worker_threads();
// 0 puts back the start-up value. For tests and benchmarks.
void set_worker_threads(int threads);

// The count without RIL_THREADS, worked out anew: the processors of the
// affinity mask, at most the quota of cpu.max (cgroup v2) or
// cpu.cfs_quota_us / cpu.cfs_period_us (v1) rounded up, of the process's
// groups and their parents, at least 1, at most 8. `self_cgroup` names the
// process's groups ("/proc/self/cgroup"), `cgroup_root` is where their file
// systems are mounted ("/sys/fs/cgroup"); tests give folders of their own.
int default_worker_threads(const char *self_cgroup, const char *cgroup_root);

}  // namespace ril

// How many threads the engine's parallel work may use: set_worker_threads,
// else RIL_THREADS read at start-up (1 .. 64), else the machine's hardware
// threads (at most 8). Results never depend on it.
#pragma once

namespace ril {

int worker_threads();
// 0 puts back the start-up value. For tests and benchmarks.
void set_worker_threads(int threads);

}  // namespace ril

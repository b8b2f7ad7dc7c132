// Name spaces and data for the benchmarks: a root with "/sys" that goes with
// the object (the engine's state reset), the fields, classes and frames the
// benchmarks fill it with, and the timing loop of a command line.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ril.h"

namespace ril_bench {

// A name space of its own for one benchmark.
struct bench_space {
    enum echo_setting { echo_kept, echo_off };

    name_entry *root = nullptr;
    root_handle sys = nullptr;  // "/sys": follows the current directory

    explicit bench_space(echo_setting echo = echo_kept);
    ~bench_space();
    bench_space(const bench_space &) = delete;
    bench_space &operator=(const bench_space &) = delete;

    // A line as a host runs it, through the executor at the root.
    int execute(const std::string &line);
    // A line through the missing-data module alone (its own answer comes
    // back); the scratch blocks are freed after it.
    int run_missing_data(const std::string &line);
    // Times execute(line) once per iteration; after each, untimed, the
    // outputs are removed from the root.
    void time_execute(benchmark::State &state, const std::string &line,
                      std::initializer_list<const char *> outputs);
    // The same with run_missing_data, the outputs removed from sys.
    void time_missing_data(benchmark::State &state, const std::string &line,
                           std::initializer_list<const char *> outputs);

    // A float field of a data frame made when missing.
    void add_floats(const char *frame, const std::string &name, const std::vector<float> &values);
    // A class of existing class data; an empty one gets no block.
    void add_class(const char *cldata, const std::string &name, const std::vector<int32_t> &values);
    // Removes an entry and frees the scratch blocks.
    void drop(const char *path);

    // Float fields "f0", "f1", ... of a data frame made when missing, values
    // in [0, 1) from seed; a value is -9 where missing(record, field) says so.
    template <class Missing>
    void float_frame(const char *frame, int records, int fields, uint32_t seed, Missing missing)
    {
        std::vector<float> values(static_cast<size_t>(records));
        for (int f = 0; f < fields; f++) {
            for (int r = 0; r < records; r++) {
                seed = seed * 1103515245u + 12345u;
                values[static_cast<size_t>(r)] = missing(r, f) ? -9.0f : static_cast<float>(seed >> 8) / 16777216.0f;
            }
            add_floats(frame, "f" + std::to_string(f), values);
        }
    }
};

// Fields of a data frame made when missing.
void insert_ints(root_handle sys, const char *frame, const std::string &name, const std::vector<int32_t> &values);
void insert_floats(root_handle sys, const char *frame, const std::string &name, const std::vector<float> &values);
// A class of existing class data; an empty one gets no block.
void insert_class(root_handle sys, const char *cldata, const std::string &name, const std::vector<int32_t> &values);

// The data frame `frame` of records x fields float fields "f0", "f1", ...
// around 40 centres drawn from seed; with incomplete, every fifth record
// misses one value (code) and every tenth two.
void clustered_frame(root_handle root, const char *frame, int records, int fields, uint32_t seed,
                     bool incomplete, float code);

// ns per item as a benchmark counter: time / (items * iterations).
benchmark::Counter per_item(double items);
// per_item as the counter "ns_per_value".
void set_per_value(benchmark::State &state, double values);

}  // namespace ril_bench

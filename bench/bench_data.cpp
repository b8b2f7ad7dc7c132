/*
 * Sets up an engine name space for a benchmark, fills it with generated fields and classes, and
 * runs command lines in it under the timer. A bench_space resets the engine's global state at both
 * ends of its life, so a second one must not be made while the first is in use. Its add_ methods
 * pass sys to the free insert_ functions, which copy the caller's vector into engine memory. Both
 * timing methods share the loop in time_line and differ only in the runner and in where the
 * outputs are removed.
 */
#include "bench_data.h"

#include <algorithm>
#include <cstring>

#include "survey/missing_data_module.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"

namespace ril_bench {

// The reset has to come before the root is built, and sys can be looked up only after
// init_sys_entry has run on that root.
bench_space::bench_space(echo_setting echo)
{
    ril::reset_kernel_state();
    ril::create_root(&root);
    ril::init_sys_entry(&root);
    // Holds the address of the record's current member, not its value, which is how a later change
    // of directory shows through sys. The pointer is dead once the root is deleted.
    sys = &ril::find_sys_record(root)->current;
    if (echo == echo_off)
        ril::echo_flag = 0;
}

bench_space::~bench_space()
{
    ril::delete_root(&root);
    ril::reset_kernel_state();
}

int bench_space::execute(const std::string &line)
{
    return ril::run_command(&root, line.c_str(), nullptr, nullptr, 0, 0);
}

int bench_space::run_missing_data(const std::string &line)
{
    const char *args = nullptr;
    // A line that fails to tokenize does not reach the module and its code is returned as it is;
    // the scratch blocks are freed on both paths. first_token() reads what this call left behind,
    // so it must follow it.
    int code = ril::tokenize_line(line.c_str(), &args, ril::list_option_words, ril::list_option_ends);
    if (code == 0)
        code = ril::missing_data_commands(ril::module_call{sys, ril::first_token(), nullptr, "", nullptr, 0});
    ril::scratch_free_all(&ril::command_scratch, nullptr);
    return code;
}

namespace {

// Any nonzero answer from run marks the benchmark as failed, with the command line as the message.
template <class Run>
void time_line(benchmark::State &state, const std::string &line, Run run, root_handle where,
               std::initializer_list<const char *> outputs)
{
    for (auto _ : state) {
        if (run(line) != 0)
            state.SkipWithError(line.c_str());
        // Removing the outputs lets the next iteration start from the same name space, and the
        // pause keeps that work out of the measured time.
        state.PauseTiming();
        for (const char *out : outputs)
            ril::remove_path(where, out);
        state.ResumeTiming();
    }
}

}  // namespace

void bench_space::time_execute(benchmark::State &state, const std::string &line,
                               std::initializer_list<const char *> outputs)
{
    time_line(state, line, [this](const std::string &l) { return execute(l); }, &root, outputs);
}

void bench_space::time_missing_data(benchmark::State &state, const std::string &line,
                                    std::initializer_list<const char *> outputs)
{
    time_line(state, line, [this](const std::string &l) { return run_missing_data(l); }, sys, outputs);
}

void bench_space::add_floats(const char *frame, const std::string &name, const std::vector<float> &values)
{
    insert_floats(sys, frame, name, values);
}

void bench_space::add_class(const char *cldata, const std::string &name, const std::vector<int32_t> &values)
{
    insert_class(sys, cldata, name, values);
}

void bench_space::drop(const char *path)
{
    ril::remove_entry(sys, path);
    ril::scratch_free_all(&ril::command_scratch, nullptr);
}

void insert_ints(root_handle sys, const char *frame, const std::string &name, const std::vector<int32_t> &values)
{
    ril::create_data_frame(sys, frame);
    void *data = nullptr;
    ril::alloc_typed_vector(TYPE_INT, static_cast<int>(values.size()), &data);
    std::copy(values.begin(), values.end(), static_cast<int32_t *>(data));
    ril::insert_field(sys, frame, name.c_str(), TYPE_INT, USAGE_FIELD, static_cast<int>(values.size()), data);
}

void insert_floats(root_handle sys, const char *frame, const std::string &name, const std::vector<float> &values)
{
    ril::create_data_frame(sys, frame);
    void *data = nullptr;
    ril::alloc_typed_vector(TYPE_FLOAT, static_cast<int>(values.size()), &data);
    std::copy(values.begin(), values.end(), static_cast<float *>(data));
    ril::insert_field(sys, frame, name.c_str(), TYPE_FLOAT, USAGE_FIELD, static_cast<int>(values.size()), data);
}

void insert_class(root_handle sys, const char *cldata, const std::string &name, const std::vector<int32_t> &values)
{
    int32_t *data = nullptr;
    // An empty class passes a null pointer with count 0, so no zero-sized block is requested.
    if (!values.empty()) {
        data = static_cast<int32_t *>(ril::scratch_alloc(&ril::command_scratch, nullptr, values.size() * 4));
        std::memcpy(data, values.data(), values.size() * 4);
    }
    ril::insert_class(sys, cldata, name.c_str(), static_cast<int>(values.size()), data);
}

void clustered_frame(root_handle root, const char *frame, int records, int fields, uint32_t seed,
                     bool incomplete, float code)
{
    ril::create_data_frame(root, frame);
    // The top 24 bits of the state divided by 2^24 give a float in [0, 1) without rounding. The
    // state is this function's own copy of seed, so equal arguments give equal frames.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    std::vector<float *> columns(static_cast<size_t>(fields));
    for (int j = 0; j < fields; j++) {
        void *data = nullptr;
        ril::alloc_typed_vector(TYPE_FLOAT, records, &data);
        columns[static_cast<size_t>(j)] = static_cast<float *>(data);
    }
    std::vector<float> centres(40 * static_cast<size_t>(fields));
    for (float &c : centres)
        c = next() * 10.0f;
    for (int r = 0; r < records; r++) {
        const size_t centre = static_cast<size_t>(next() * 40.0f) % 40;
        // Centre coordinates lie in [0, 10) and the offset in [-0.5, 0.5), so a record stays
        // within half a unit of its centre in each field. The centre is drawn once per record,
        // which is why the columns are filled side by side.
        for (int j = 0; j < fields; j++)
            columns[static_cast<size_t>(j)][r] = centres[centre * fields + j] + (next() - 0.5f);
        // With 5 fields, record 10 loses field 10 % 5 = 0 and field (10 / 10) % 5 = 1, while
        // record 15 loses only field 0.
        if (incomplete && r % 5 == 0) {
            columns[static_cast<size_t>(r % fields)][r] = code;
            if (r % 10 == 0)
                columns[static_cast<size_t>((r / 10) % fields)][r] = code;
        }
    }
    for (int j = 0; j < fields; j++) {
        std::string name = "f";
        name += std::to_string(j);
        ril::insert_field(root, frame, name.c_str(), TYPE_FLOAT, USAGE_FIELD, records, columns[static_cast<size_t>(j)]);
    }
}

benchmark::Counter per_item(double items)
{
    // The flags make the library multiply items by the iterations, divide by the time and invert:
    // 1000 items over 10 iterations in 1 ms come out as 100 ns.
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void set_per_value(benchmark::State &state, double values) { state.counters["ns_per_value"] = per_item(values); }

}  // namespace ril_bench

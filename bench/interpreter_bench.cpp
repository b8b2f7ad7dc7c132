// The interpreter's hot paths: one command line, while loops, loading
// command files, value texts of big fields and the reply writers.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/executor/command_files.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/scratch.h"
#include "kernel/executor/substitution.h"

namespace {

using namespace ril;

// Times the interpreter from single command lines and loops up to loading command files, and the
// reply buffer's writers, formatters and item printer. Benchmarks that need a namespace build
// their own engine, which resets the global kernel state, creates a root with its system entry,
// and tears both down at scope exit. Because that state is global, two engines must not be alive
// at once. The reply benchmarks work on a ret_buffer alone and need no engine.
struct engine {
    name_entry *root = nullptr;
    engine()
    {
        // Settings left by an earlier benchmark must not carry over, so the reset comes before the
        // new root is made.
        reset_kernel_state();
        create_root(&root);
        init_sys_entry(&root);
    }
    ~engine()
    {
        delete_root(&root);
        reset_kernel_state();
    }
    // Points at the member itself, so the handle is valid only while this engine lives and stays
    // where it is.
    root_handle handle() { return &root; }
};

// Copies the values into scratch memory and enters them as an int field; the block is handed over
// and not freed here.
int insert_ints(root_handle root, const char *path, const std::vector<int32_t> &values)
{
    // The 4 extra bytes keep the request above zero when the vector is empty.
    void *data = scratch_alloc(&command_scratch, nullptr, values.size() * sizeof(int32_t) + 4);
    std::memcpy(data, values.data(), values.size() * sizeof(int32_t));
    return insert_field(root, nullptr, path, TYPE_INT, USAGE_FIELD, static_cast<int>(values.size()), data);
}

// A line that a late module claims after the modules in front of it passed it on.
void BM_RunLineEchoOn(benchmark::State &state)
{
    engine e;
    for (auto _ : state)
        benchmark::DoNotOptimize(run_command(e.handle(), "echo -on", nullptr, nullptr, 0, 1));
}
BENCHMARK(BM_RunLineEchoOn);

// The same line with a reply handed back, as a host runs it.
void BM_ExecuteLineWithReply(benchmark::State &state)
{
    engine e;
    // One reply pointer serves all passes and is freed once, after the loop.
    ret_buffer *reply = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(execute_command(e.handle(), "@echo -on", &reply, nullptr, 0, 1));
    ret_buffer_free(&reply);
}
BENCHMARK(BM_ExecuteLineWithReply);

// while with a ${...} condition read again every pass and one nested line;
// the nested line's message advances the counter the condition reads.
int32_t *counter_value;
// Installed as print_function, so each printed message adds one to the namespace value behind
// counter_value. That pointer must be set before the first message arrives.
int advance_counter(const char *)
{
    ++*counter_value;
    return 0;
}

void BM_WhilePass(benchmark::State &state)
{
    engine e;
    insert_ints(e.handle(), "/n", {0});
    int type = TYPE_INT, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    // The benchmark relies on data pointing at the stored value and not at a copy: otherwise the
    // condition would read 0 for ever and the loop would not end.
    get_entry_data(e.handle(), "/n", &type, &usage, &count, &data);
    counter_value = static_cast<int32_t *>(data);
    print_function = advance_counter;
    const int64_t passes = state.range(0);
    std::string line = "@while -expr \\${n}\\ < " + std::to_string(passes) + "; -cmd @echo step:";
    for (auto _ : state) {
        *counter_value = 0;
        int rc = run_command(e.handle(), line.c_str(), nullptr, nullptr, 0, 1);
        // Each pass prints one message, so a loop that stops when its condition first fails leaves
        // the counter exactly at passes.
        if (rc != 0 || *counter_value != passes)
            state.SkipWithError("the loop did not run its passes");
    }
    // The engine and the entry behind counter_value go away on return; a later message through
    // this hook would write to memory that is gone.
    print_function = nullptr;
    // Items are loop passes, so the reported rate is passes per second and not whole while
    // commands.
    state.SetItemsProcessed(state.iterations() * passes);
}
BENCHMARK(BM_WhilePass)->Arg(100000)->Unit(benchmark::kMillisecond);

// A scratch directory holding one command file of n lines.
struct script_dir {
    std::string path;
    // Where the process was before, so that the destructor can return there.
    std::string old_cwd;
    explicit script_dir(int lines)
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/ril-bench-XXXXXX";
        path = mkdtemp(pattern);
        old_cwd = std::filesystem::current_path().string();
        std::filesystem::current_path(path);
        // The stream closes at the end of the constructor, which flushes the file before any
        // benchmark loads it.
        std::ofstream out("big.cmd");
        for (int i = 0; i < lines; i++)
            out << "echo line " << i << " with a few words # and a comment\n";
    }
    ~script_dir()
    {
        // The process leaves the directory before it is deleted, so it is never left with a
        // working directory that no longer exists.
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(path);
    }
};

void BM_LoadCommandFile(benchmark::State &state)
{
    engine e;
    script_dir dir(static_cast<int>(state.range(0)));
    // The file is loaded by its bare name, which resolves through the working directory that
    // script_dir has just set.
    store_include_path("./");
    std::string macro;
    for (auto _ : state) {
        // Without this, every pass after the first would find the macro current and skip the
        // parsing to be measured. The removal is part of the time; in the first pass there is
        // nothing to remove.
        remove_entry(e.handle(), "/macros/big_cmd");
        if (load_macro(e.handle(), "big.cmd", macro) != 0)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadCommandFile)->Arg(10000)->Unit(benchmark::kMillisecond);

// A later run finds the macro current: one look at the file.
void BM_LoadedMacroIsCurrent(benchmark::State &state)
{
    engine e;
    script_dir dir(10000);
    store_include_path("./");
    std::string macro;
    // The full load happens here, outside the timing, so the loop sees only repeat calls.
    load_macro(e.handle(), "big.cmd", macro);
    for (auto _ : state)
        benchmark::DoNotOptimize(load_macro(e.handle(), "big.cmd", macro));
}
BENCHMARK(BM_LoadedMacroIsCurrent);

// ${x[-1]} of a big field stops at the 8180-character cap.
void BM_ValueTextOfBigField(benchmark::State &state)
{
    engine e;
    // Values of six digits make the full text over 600,000 characters for 100,000 elements, far
    // beyond the cap, so the time should not follow the field's size.
    insert_ints(e.handle(), "/x", std::vector<int32_t>(static_cast<size_t>(state.range(0)), 123456));
    std::string out;
    for (auto _ : state) {
        if (substitute_line(e.handle(), "${x[-1]}", out, nullptr, 0) != 0 || out.size() > 8180)
            state.SkipWithError("substitution failed");
    }
}
BENCHMARK(BM_ValueTextOfBigField)->Arg(100000);

void BM_PutIntVector(benchmark::State &state)
{
    std::vector<int32_t> values(static_cast<size_t>(state.range(0)));
    // The product is taken in size_t and cut to 32 bits, so from i = 271182 on it wraps and
    // negative numbers appear too, giving texts of varied length.
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<int32_t>(i * 7919);
    // Creating and freeing the reply are timed along with the single call that stores the whole
    // vector.
    for (auto _ : state) {
        ret_buffer *reply = nullptr;
        ret_buffer_init(&reply);
        ret_buffer_put_ints(&reply, values.data(), static_cast<int32_t>(values.size()));
        benchmark::DoNotOptimize(reply);
        ret_buffer_free(&reply);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PutIntVector)->Arg(1000000);

// The counterpart of BM_PutIntVector: the same number of ints, but each appended by its own call,
// which shows the cost per call and of the buffer's growth.
void BM_PutInts(benchmark::State &state)
{
    for (auto _ : state) {
        ret_buffer *reply = nullptr;
        ret_buffer_init(&reply);
        for (int64_t i = 0; i < state.range(0); i++)
            ret_buffer_put_int(&reply, static_cast<int32_t>(i));
        benchmark::DoNotOptimize(reply);
        ret_buffer_free(&reply);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PutInts)->Arg(1000000);

void BM_FormatIntVector(benchmark::State &state)
{
    std::vector<int32_t> values(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<int32_t>(i * 7919);
    ret_buffer *reply = nullptr;
    ret_buffer_init(&reply);
    ret_buffer_put_ints(&reply, values.data(), static_cast<int32_t>(values.size()));
    // The longest 32-bit int, -2147483648, takes 11 characters, so 12 per value leaves room for a
    // separator; the 16 cover the ends.
    std::vector<char> out(values.size() * 12 + 16);
    for (auto _ : state) {
        // Formatting leaves the reply intact, so one reply built before the loop serves every
        // pass.
        if (format_ret_buffer(reply, out.data(), static_cast<int>(out.size()), 1) != 0)
            state.SkipWithError("did not fit");
    }
    ret_buffer_free(&reply);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatIntVector)->Arg(1000000);

void BM_FormatFloatVector(benchmark::State &state)
{
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<float>(i) * 0.37f;
    ret_buffer *reply = nullptr;
    ret_buffer_init(&reply);
    ret_buffer_put_floats(&reply, values.data(), static_cast<int32_t>(values.size()));
    // Floats get 24 characters each; for a million values that is 24,000,016 bytes, which still
    // fits the int size passed below.
    std::vector<char> out(values.size() * 24 + 16);
    for (auto _ : state) {
        if (format_ret_buffer(reply, out.data(), static_cast<int>(out.size()), 0) != 0)
            state.SkipWithError("did not fit");
    }
    ret_buffer_free(&reply);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FormatFloatVector)->Arg(1000000);

// Does nothing with the text, so the loop below measures producing each item and the call itself.
void ignore_value(const char *) {}

void BM_PrintIntVectorItems(benchmark::State &state)
{
    std::vector<int32_t> values(static_cast<size_t>(state.range(0)), 424242);
    ret_buffer *reply = nullptr;
    ret_buffer_init(&reply);
    ret_buffer_put_ints(&reply, values.data(), static_cast<int32_t>(values.size()));
    // The reply is passed by value and survives the call, so it can be printed again in the next
    // pass and is freed after the loop.
    for (auto _ : state)
        print_ret_buffer_items(reply, ignore_value);
    ret_buffer_free(&reply);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrintIntVectorItems)->Arg(1000000);

}  // namespace

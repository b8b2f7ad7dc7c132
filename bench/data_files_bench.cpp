// Data files and name-space commands at realistic sizes: 10^6 records of 20
// fields (about 150 MB of text), 2 x 10^5 records of 10 floats in the forms
// writers give them, a 10^6-item string field, a directory of 10^4
// entries, and the transposition of 10^5 records of 10 fields.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "bench_data.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr int records = 1000000;
// The order of the kinds fixes the field names: f0 to f7 are ints, f8 to f17 floats, f18 and f19
// strings. Commands below name f18 and f19 literally, so changed counts need changes there too.
constexpr int int_fields = 8, float_fields = 10, string_fields = 2;
constexpr int fields = int_fields + float_fields + string_fields;

// One name space for the whole run, with its "/sys".
struct bench_space {
    // The kernel state is reset before the root is made, and the "/sys" entry goes in last because
    // it needs the root.
    name_entry *root = nullptr;
    bench_space()
    {
        ril::reset_kernel_state();
        ril::print_function = nullptr;
        ril::create_root(&root);
        ril::init_sys_entry(&root);
    }
    // The handle points into the "/sys" record itself and is looked up on each call.
    root_handle sys() { return &ril::find_sys_record(root)->current; }
    // Sends one command line through the interpreter. Callers treat 0 as success, and one that
    // passes a reply pointer has to release the buffer with ret_buffer_free.
    int run(const std::string &line, ret_buffer **reply = nullptr)
    {
        return ril::run_command(&root, line.c_str(), reply, nullptr, 0, 0);
    }
};

// The name space is built on first use and then shared by the benchmarks here. Entries made by one
// are still there for the next, which is why set-up code looks an entry up before making it.
bench_space &space()
{
    static bench_space s;
    return s;
}

std::string bench_file(const char *name)
{
    // The process id keeps two runs at the same time from writing over each other's files. It also
    // lets the clean-up at exit work out the same names again.
    return (fs::temp_directory_path() / ("ril_bench_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// The survey frame: codes, measurements and two short texts per record.
void make_survey(root_handle root, const char *name)
{
    ril::create_data_frame(root, name);
    for (int f = 0; f < fields; f++) {
        int type = f < int_fields ? TYPE_INT : f < int_fields + float_fields ? TYPE_FLOAT : TYPE_STRING;
        void *data = nullptr;
        ril::alloc_typed_vector(type, records, &data);
        for (int i = 0; i < records; i++) {
            if (type == TYPE_INT) {
                // The product is taken in 64 bits because 999,999 * 7,919 is near 7.9 * 10^9,
                // beyond an int32. For i = 13 and f = 0 it is 102,947, which leaves 2,947.
                static_cast<int32_t *>(data)[i] = static_cast<int32_t>((int64_t{i} * 7919 + f * 31) % 100000);
            } else if (type == TYPE_FLOAT) {
                static_cast<float *>(data)[i] = static_cast<float>((i % 9973) * 0.37 + f);
            } else {
                // Each string is its own allocation, and the longest, "r999", needs 5 of the 8
                // bytes with its terminator. The array and its strings then go to insert_field and
                // are not freed here.
                char *s = static_cast<char *>(std::malloc(8));
                std::snprintf(s, 8, "r%d", i % 1000);
                static_cast<char **>(data)[i] = s;
            }
        }
        std::string field = "f" + std::to_string(f);
        ril::insert_field(root, name, field.c_str(), type, USAGE_FIELD, records, data);
    }
}

// The survey saved once per format, the first time a benchmark needs it.
const std::string &survey_file(const char *format)
{
    static std::string files[4];
    static const char *formats[4] = {"ril", "tab", "row", "old"};
    int k = 0;
    // The format must be one of the four names, as the search has no other stop.
    while (std::strcmp(formats[k], format) != 0)
        k++;
    if (files[k].empty()) {
        root_handle root = space().sys();
        name_entry *e = nullptr;
        // The frame is built once and serves all four formats. It stays in the name space, so
        // calling this function is also how other benchmarks make sure that "survey" exists.
        if (ril::find_entry(root, "survey", &e) != 0)
            make_survey(root, "survey");
        files[k] = bench_file(format);
        ril::save_data_entry(root, "survey", files[k].c_str(), format, nullptr);
    }
    return files[k];
}

// Takes the number of values handled in one pass, not in the whole run; the iteration count is
// multiplied in here for the total.
void set_values(benchmark::State &state, long long per_iteration)
{
    state.SetItemsProcessed(state.iterations() * per_iteration);
    // Seconds per value, shown with an SI prefix ("93n" is 93 ns).
    state.counters["per_value"] = ril_bench::per_item(static_cast<double>(per_iteration));
}

// Callers build the file while evaluating the argument, so writing it is never part of the
// measured time.
void load_file(benchmark::State &state, const std::string &file, long long values)
{
    root_handle root = space().sys();
    for (auto _ : state) {
        int rc = ril::load_data_file(root, file.c_str(), "loaded", nullptr, nullptr, -1, -1, 1, -1,
                                     nullptr, 0);
        if (rc != 0)
            state.SkipWithError("load failed");
        // Clearing up is left out of the timing, so the figure is for the load alone. "loaded" is
        // removed so that each pass creates it afresh.
        state.PauseTiming();
        ril::remove_entry(root, "loaded");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
        state.ResumeTiming();
    }
    set_values(state, values);
}

constexpr long long survey_values = static_cast<long long>(records) * fields;

void BM_LoadTabText(benchmark::State &state) { load_file(state, survey_file("tab"), survey_values); }
// The pass count is fixed at three because one pass reads 20,000,000 values; left alone, the
// library would choose the count by time.
BENCHMARK(BM_LoadTabText)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadRilData(benchmark::State &state) { load_file(state, survey_file("ril"), survey_values); }
BENCHMARK(BM_LoadRilData)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadVectorData(benchmark::State &state) { load_file(state, survey_file("row"), survey_values); }
BENCHMARK(BM_LoadVectorData)->Unit(benchmark::kMillisecond)->Iterations(3);

// Tab text of 2 x 10^5 records of 10 float fields (measurements, normal
// with sd 1000) in the forms writers give floats: fixed decimals, a
// float's 9 digits (of float32 values), a double's 17 digits and numpy's
// default. Every cell is checked for digits a 32-bit float does not keep.
constexpr int form_records = 200000, form_fields = 10;
// The position in this list is at once the benchmark argument, the number in the file name and the
// slot in float_form_file, so the order ties them together.
const char *const float_forms[] = {"%.3f", "%.9g", "%.17g", "%.18e"};

const std::string &float_form_file(int form)
{
    static std::string files[4];
    // This is a reference to the cached slot, so assigning the name below also marks the form as
    // written.
    std::string &file = files[form];
    if (file.empty()) {
        file = bench_file(("floats" + std::to_string(form)).c_str());
        FILE *out = std::fopen(file.c_str(), "w");
        for (int f = 0; f < form_fields; f++)
            std::fprintf(out, f + 1 < form_fields ? "x%d\t" : "x%d\n", f);
        // The generator restarts from the same seed for each file, so the forms print the same
        // draws and differ in their digits alone.
        std::mt19937_64 random(7);
        std::normal_distribution<double> normal(0.0, 1000.0);
        for (int r = 0; r < form_records; r++) {
            for (int f = 0; f < form_fields; f++) {
                double value = normal(random);
                // Form 1 rounds to a float first, so that its 9 digits describe a value a 32-bit
                // float can hold. The other forms print the double as drawn.
                if (form == 1)
                    value = static_cast<float>(value);
                std::fprintf(out, float_forms[form], value);
                std::fputc(f + 1 < form_fields ? '\t' : '\n', out);
            }
        }
        std::fclose(out);
    }
    return file;
}

void BM_LoadTabFloatForms(benchmark::State &state)
{
    const int form = static_cast<int>(state.range(0));
    state.SetLabel(float_forms[form]);
    load_file(state, float_form_file(form), static_cast<long long>(form_records) * form_fields);
}
// The range includes both ends, so 0 to 3 covers the four forms.
BENCHMARK(BM_LoadTabFloatForms)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

void save_format(benchmark::State &state, const char *format)
{
    // Called for its side effect of building "survey"; the returned path is not used. It runs
    // before the loop and is not timed.
    survey_file("ril");
    root_handle root = space().sys();
    std::string file = bench_file("save");
    for (auto _ : state) {
        // strcmp gives 0 only for "old", so that format saves "numbers" and the others save
        // "survey". "numbers" has to exist by then, which BM_SaveOldFormat sees to. Each pass
        // writes over the same path.
        if (ril::save_data_entry(root, std::strcmp(format, "old") ? "survey" : "numbers",
                                 file.c_str(), format, nullptr) != 0)
            state.SkipWithError("save failed");
    }
    fs::remove(file);
    // "old" writes 18 fields per record instead of 20, so it is divided by 18,000,000 values and
    // the others by 20,000,000.
    set_values(state, static_cast<long long>(records) *
                          (std::strcmp(format, "old") ? fields : int_fields + float_fields));
}

void BM_SaveRilData(benchmark::State &state) { save_format(state, "ril"); }
BENCHMARK(BM_SaveRilData)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_SaveTabText(benchmark::State &state) { save_format(state, "tab"); }
BENCHMARK(BM_SaveTabText)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_SaveVectorData(benchmark::State &state) { save_format(state, "row"); }
BENCHMARK(BM_SaveVectorData)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_SaveOldFormat(benchmark::State &state)
{
    survey_file("ril");
    name_entry *e = nullptr;
    // The copy loses its two string fields, f18 and f19, and keeps the 18 numeric ones that
    // save_format counts. It is made only when absent, as the library may call this function
    // again.
    if (ril::find_entry(space().sys(), "numbers", &e) != 0) {
        space().run("copy survey numbers");
        space().run("rm -fr numbers f18");
        space().run("rm -fr numbers f19");
    }
    save_format(state, "old");
}
BENCHMARK(BM_SaveOldFormat)->Unit(benchmark::kMillisecond)->Iterations(3);

// getdata of a 10^6-item string field: the reply grows to some 10 MB.
void BM_GetdataStrings(benchmark::State &state)
{
    survey_file("ril");
    for (auto _ : state) {
        ret_buffer *reply = nullptr;
        if (space().run("getdata survey.f19", &reply) != 0)
            state.SkipWithError("getdata failed");
        // The buffer is released in every pass, inside the timing, so replies of this size do not
        // pile up.
        ril::ret_buffer_free(&reply);
    }
    set_values(state, records);
}
BENCHMARK(BM_GetdataStrings)->Unit(benchmark::kMillisecond);

// ls of a directory of 10^4 fields, with every column.
void BM_ListDirectory(benchmark::State &state)
{
    name_entry *e = nullptr;
    // The library may call this function several times while it settles the number of passes. The
    // test keeps the 10,000 setdata commands to the first call.
    if (ril::find_entry(space().sys(), "/many", &e) != 0) {
        space().run("md /many");
        for (int i = 0; i < 10000; i++)
            space().run("setdata -f /many/v" + std::to_string(i) + " -vals 0=1; -len 2 -t int");
    }
    for (auto _ : state) {
        ret_buffer *reply = nullptr;
        if (space().run("ls -l /many", &reply) != 0)
            state.SkipWithError("ls failed");
        ril::ret_buffer_free(&reply);
    }
    set_values(state, 10000);
}
BENCHMARK(BM_ListDirectory)->Unit(benchmark::kMillisecond);

// transpose of 10^5 records of 10 fields: 10^5 new fields of 10 items.
void BM_Transpose(benchmark::State &state)
{
    root_handle root = space().sys();
    name_entry *e = nullptr;
    if (ril::find_entry(root, "tall", &e) != 0)
        ril::create_float_frame(root, "tall", 10, 100000);
    for (auto _ : state) {
        if (space().run("transpose -d tall -dout wide") != 0)
            state.SkipWithError("transpose failed");
        // Removing the 10^5 new fields is left out of the timing, and it frees the name "wide" for
        // the next pass.
        state.PauseTiming();
        ril::remove_entry(root, "wide");
        state.ResumeTiming();
    }
    // The divisor is the number of records, which is also the number of new fields. The time shown
    // is therefore for one field of 10 items, not for one item.
    set_values(state, 100000);
}
BENCHMARK(BM_Transpose)->Unit(benchmark::kMillisecond)->Iterations(2);

// Removes the saved files at exit.
struct cleanup {
    // Runs when static objects are destroyed at exit. The list has to match the names given to
    // bench_file by survey_file and float_form_file; a file that was never written is no problem,
    // since fs::remove only returns false for it. The "save" file is removed by save_format.
    ~cleanup()
    {
        for (const char *f : {"ril", "tab", "row", "old", "floats0", "floats1", "floats2", "floats3"})
            fs::remove(bench_file(f));
    }
} cleanup_files;

}  // namespace

// Hot paths of the class-data words, record selection and the macro-driven
// runs, at the sizes the engine is expected to handle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/classes/class_frames.h"
#include "data/frames/class_ops.h"
#include "data/selection/macro_runs.h"
#include "data/selection/record_selection.h"
#include "kernel/expression/expression.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril_bench;

// c1: 10^5 elements in 1000 classes; c2: 10^4 elements in 100 classes, drawn
// from the same range so that most elements are found.
void BM_Findcl(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    std::mt19937 random(1);
    ril::create_cldata(space.sys, "c1");
    ril::create_cldata(space.sys, "c2");
    // 10^5 draws from 50000 values hit each value twice on average, so about 86% of the values
    // occur somewhere in c1, and the same share of the elements of c2 is found.
    for (int i = 0; i < 1000; i++) {
        std::vector<int32_t> v(100);
        for (int32_t &x : v)
            x = static_cast<int32_t>(random() % 50000);
        space.add_class("c1", std::to_string(i), v);
    }
    for (int i = 0; i < 100; i++) {
        std::vector<int32_t> v(100);
        for (int32_t &x : v)
            x = static_cast<int32_t>(random() % 50000);
        space.add_class("c2", std::to_string(i), v);
    }
    for (auto _ : state) {
        if (ril::find_element_classes(space.sys, "c1", "c2", 0, "f") != 0)
            state.SkipWithError("findcl failed");
        // The result is dropped so that the next iteration can create f again. There is no pause
        // here, so the removal and the freeing of the scratch blocks count in the time.
        space.drop("f");
    }
}
BENCHMARK(BM_Findcl)->Unit(benchmark::kMillisecond);

// n elements drawn from n / 2 values appear twice on average: for n = 10^6 about 432000 of the
// 500000 possible values are present. n must be at least 2 to keep the divisor above 0.
void BM_Uniqcl(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    std::mt19937 random(2);
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int32_t &x : v)
        x = static_cast<int32_t>(random() % static_cast<unsigned>(n / 2));
    ril::create_cldata(space.sys, "c");
    space.add_class("c", "a", v);
    for (auto _ : state) {
        if (ril::unique_class_elements(space.sys, "c", "u") != 0)
            state.SkipWithError("uniqcl failed");
        space.drop("u");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Uniqcl)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The union of two unsorted classes of n elements each; the inputs are
// shuffled again outside the timing, since the operation sorts them.
void BM_ClassUnion(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    std::mt19937 random(3);
    ril::create_cldata(space.sys, "c");
    std::vector<int32_t> v(static_cast<size_t>(n));
    // v is filled anew for each class and can be reused, since add_class copies it into a block of
    // its own.
    for (const char *name : {"a", "b"}) {
        for (int32_t &x : v)
            x = static_cast<int32_t>(random() % static_cast<unsigned>(n));
        space.add_class("c", name, v);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The shuffle works in place through the pointer get_entry_data returns, so the class
        // entries stay as they are and only the order of their elements changes. Without it the
        // later iterations would time input that is already sorted.
        for (const char *path : {"c.a", "c.b"}) {
            void *data = nullptr;
            int count = 0;
            ril::get_entry_data(space.sys, path, nullptr, nullptr, &count, &data);
            std::shuffle(static_cast<int32_t *>(data), static_cast<int32_t *>(data) + count, random);
        }
        state.ResumeTiming();
        if (ril::class_set_operation(space.sys, "u", "c.a", "c.b", ril::CLASS_UNION) != 0)
            state.SkipWithError("clunion failed");
        space.drop("u");
    }
    // Both inputs count, so an iteration processes 2 * n elements.
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_ClassUnion)->Arg(1000000)->Unit(benchmark::kMillisecond);

// selrec over 10^6 records of 10 float fields selecting about half; the
// evaluation alone is timed apart, so the copy is the difference.
constexpr int selection_records = 1000000;
constexpr int selection_fields = 10;
// f0 is uniform over [0, 1), which is what makes this condition hold for about half of the
// records.
constexpr const char *selection = "'d.f0' > 0.5";

// One generator with a fixed seed fills f0 to f9 in turn, so the benchmarks that call this work on
// identical frames. Creating the fields takes place before their timed loops.
void fill_selection_frame(bench_space &space)
{
    std::mt19937 random(4);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::vector<float> v(selection_records);
    for (int k = 0; k < selection_fields; k++) {
        for (float &x : v)
            x = uniform(random);
        space.add_floats("d", "f" + std::to_string(k), v);
    }
}

// Evaluates the selection and copies the chosen records of all ten fields into s. Dropping s is
// inside the timing too.
void BM_SelrecTenFields(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    fill_selection_frame(space);
    for (auto _ : state) {
        if (ril::select_records(space.sys, "d", "s", selection, 0) != 0)
            state.SkipWithError("selrec failed");
        space.drop("s");
    }
    state.SetItemsProcessed(state.iterations() * selection_records);
}
BENCHMARK(BM_SelrecTenFields)->Unit(benchmark::kMillisecond);

// Runs the same expression over the same frame as the selrec benchmark but builds no output frame,
// which makes the two times comparable.
void BM_SelectionEvaluationOnly(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    fill_selection_frame(space);
    for (auto _ : state) {
        int type = 0;
        int count = 0;
        void *data = nullptr;
        if (ril::eval_expression_vector(space.sys, selection, &type, &count, &data, 0, nullptr) != 0)
            state.SkipWithError("evaluation failed");
        // The vector of results belongs to the caller and is freed on each pass, or every
        // iteration would leave one behind. data starts as null each time, so a call that leaves
        // it untouched frees nothing.
        free(data);
    }
    state.SetItemsProcessed(state.iterations() * selection_records);
}
BENCHMARK(BM_SelectionEvaluationOnly)->Unit(benchmark::kMillisecond);

// expr replacing a field of 10^6 records with a copy of another.
void BM_ExprReplaceField(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    fill_selection_frame(space);
    for (auto _ : state) {
        // Only the field f1 is replaced and the frame keeps its ten fields, so there is no output
        // to drop; the scratch blocks are freed by hand instead.
        if (ril::store_expression_field(space.sys, "d", "f1", "'d.f2'", 0, nullptr) != 0)
            state.SkipWithError("expr failed");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * selection_records);
}
BENCHMARK(BM_ExprReplaceField)->Unit(benchmark::kMillisecond);

// bmucl: 10^4 records against 1000 class members (10 classes of 100), 20
// float fields. Items processed = fields compared.
void BM_Bmucl(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    const int members = 1000;
    const int records = 10000;
    const int fields = 20;
    // d1 and d2 get the same field names, x0 to x19, with 1000 and 10000 records of independent
    // values.
    for (int k = 0; k < fields; k++) {
        std::vector<float> a(members), b(records);
        for (float &x : a)
            x = uniform(random);
        for (float &x : b)
            x = uniform(random);
        space.add_floats("d1", "x" + std::to_string(k), a);
        space.add_floats("d2", "x" + std::to_string(k), b);
    }
    ril::create_cldata(space.sys, "c");
    // Class i lists the records i * 100 to i * 100 + 99 of d1, so class 3 holds 300 to 399.
    // Together the ten classes cover each record of d1 exactly once.
    for (int i = 0; i < 10; i++) {
        std::vector<int32_t> v;
        for (int e = i * 100; e < (i + 1) * 100; e++)
            v.push_back(e);
        space.add_class("c", std::to_string(i), v);
    }
    for (auto _ : state) {
        if (ril::nearest_record_classes(space.sys, "c", "d1", "d2", "o", 0) != 0)
            state.SkipWithError("bmucl failed");
        space.drop("o");
    }
    // One iteration counts 10000 * 1000 * 20 = 2 * 10^8 field comparisons. Eleven iterations
    // already exceed the range of a 32-bit int, so the product is formed in 64 bits.
    state.SetItemsProcessed(state.iterations() * int64_t{records} * members * fields);
}
BENCHMARK(BM_Bmucl)->Unit(benchmark::kMillisecond);

// evalrecs over 10^4 records of 20 fields with an empty macro: the copy of
// the record, the nested run and the removal.
void BM_EvalrecsEmptyMacro(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    const int records = 10000;
    std::vector<float> v(records, 1.0f);
    for (int k = 0; k < 20; k++)
        space.add_floats("d", "x" + std::to_string(k), v);
    char **macro = nullptr;
    void *block = nullptr;
    // A macro is stored as a string field with one element per line, here a single line. strdup
    // gives that line a heap block of its own, so the entry does not point at a literal.
    ril::alloc_typed_vector(TYPE_STRING, 1, &block);
    macro = static_cast<char **>(block);
    macro[0] = strdup("0");
    // The entry is placed by its full path, with no frame given, while the run below names the
    // macro simply as empty.
    ril::insert_field(space.sys, nullptr, "/macros/empty", TYPE_STRING, USAGE_FIELD, 1, block);
    for (auto _ : state) {
        if (ril::run_macro_per_record(space.sys, "d", "r", "empty") != 0)
            state.SkipWithError("evalrecs failed");
    }
    // Each iteration runs the macro once per record, so the rate is in records and its inverse is
    // the overhead of one nested run on a record of 20 fields.
    state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_EvalrecsEmptyMacro)->Unit(benchmark::kMillisecond);

}  // namespace

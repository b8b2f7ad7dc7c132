// Hot paths of the histogram, sequence, append and rule-tree words at the
// sizes the engine is expected to handle: 10^6 values in 1,000 bins, frames
// of 10^6 records by 20 fields, and rule trees over 10^4 records, 200 boxes
// and 10 variables.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/series/generated_data.h"
#include "data/statistics/histograms.h"
#include "data/rule_trees/rule_tree.h"
#include "data/series/sequences.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril_bench;

constexpr int million = 1000000;

// "f3" and the like.
std::string numbered(const char *prefix, int k)
{
    std::string name(prefix);
    name += std::to_string(k);
    return name;
}

// A data frame of `fields` numeric fields, ints and floats in turn, with few
// repeats between neighbouring records.
void make_frame(root_handle sys, const char *frame, int records, int fields, unsigned seed)
{
    std::mt19937 random(seed);
    ril::create_data_frame(sys, frame);
    for (int f = 0; f < fields; f++) {
        std::string name = numbered("f", f);
        // Even fields are ints from 0 to 999, odd ones floats from 0 to 999.99 in steps of 0.01.
        // Two neighbouring records would have to agree in all of them to be equal, which
        // BM_Compact relies on.
        if (f % 2 == 0) {
            std::vector<int32_t> values(static_cast<size_t>(records));
            for (int32_t &v : values)
                v = static_cast<int32_t>(random() % 1000);
            insert_ints(sys, frame, name, values);
        } else {
            std::vector<float> values(static_cast<size_t>(records));
            for (float &v : values)
                v = static_cast<float>(random() % 100000) * 0.01f;
            insert_floats(sys, frame, name, values);
        }
    }
}

// Console lines of grp2rt go to /dev/null while it runs.
struct quiet_console {
    // These initialisers run before the constructor's body, so they copy the real console
    // descriptors before 1 and 2 are redirected.
    int saved_out = dup(1);
    int saved_err = dup(2);
    quiet_console()
    {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // Descriptors 1 and 2 now refer to /dev/null themselves, so the extra one can go.
        close(null);
    }
    ~quiet_console()
    {
        // Text still in the stdio buffers must be flushed while 1 and 2 point at /dev/null. After
        // the restore it would come out on the console.
        fflush(stdout);
        fflush(stderr);
        dup2(saved_out, 1);
        dup2(saved_err, 2);
        // The saved copies are closed once they are back in place; otherwise each object would
        // leak two descriptors, and BM_Grp2rt makes one per pass.
        close(saved_out);
        close(saved_err);
    }
};

// ---- Histograms ----------------------------------------------------------------

std::vector<float> normal_values(int n, unsigned seed)
{
    // The values follow a normal distribution with mean 50 and deviation 15, so the middle bins
    // get far more of them than the outer ones.
    std::mt19937 random(seed);
    std::normal_distribution<float> draw(50.0f, 15.0f);
    std::vector<float> values(static_cast<size_t>(n));
    for (float &v : values)
        v = draw(random);
    return values;
}

void BM_HistogramCounts(benchmark::State &state)
{
    const int n = million;
    const int bins = static_cast<int>(state.range(0));
    std::vector<float> values = normal_values(n, 1);
    std::vector<double> lower(static_cast<size_t>(bins)), upper(static_cast<size_t>(bins));
    std::vector<int32_t> counts(static_cast<size_t>(bins));
    // The bounds are worked out once, before the loop, so that only the counting is timed.
    // BM_Fldhisto times the whole word instead.
    ril::histogram_bounds(values.data(), n, bins, lower.data(), upper.data());
    for (auto _ : state) {
        ril::histogram_counts(values.data(), n, bins, lower.data(), upper.data(), counts.data());
        // Makes the counts look used, so the compiler cannot drop the work that fills them.
        benchmark::DoNotOptimize(counts.data());
    }
    state.counters["per_value"] = per_item(n);
}
BENCHMARK(BM_HistogramCounts)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Fldhisto(benchmark::State &state)
{
    bench_space space;
    insert_floats(space.sys, "d", "x", normal_values(million, 2));
    for (auto _ : state) {
        if (ril::field_histogram(space.sys, "d.x", 1000, "h", 0, 1) != 0)
            state.SkipWithError("fldhisto failed");
        // Scratch memory is freed in each pass so that it does not build up over the run. This
        // happens inside the timed loop.
        ril::scratch_free_all(&ril::command_scratch, nullptr);
    }
    state.counters["per_value"] = per_item(million);
}
BENCHMARK(BM_Fldhisto)->Unit(benchmark::kMillisecond);

// 10^6 values in 100 classes of 10^4 records in random order.
void BM_Clhisto(benchmark::State &state)
{
    bench_space space;
    insert_floats(space.sys, "d", "x", normal_values(million, 3));
    // The record numbers are shuffled and then cut into 100 slices of 10,000, so each record falls
    // in exactly one class. The members of a class lie scattered over the field, and reading them
    // in class order jumps about in memory.
    std::vector<int32_t> order(million);
    for (int r = 0; r < million; r++)
        order[static_cast<size_t>(r)] = r;
    std::shuffle(order.begin(), order.end(), std::mt19937(4));
    ril::create_cldata(space.sys, "c");
    for (int c = 0; c < 100; c++)
        insert_class(space.sys, "c", std::to_string(c),
                     std::vector<int32_t>(order.begin() + c * 10000, order.begin() + (c + 1) * 10000));
    for (auto _ : state) {
        if (ril::class_histograms(space.sys, "c", "d.x", 1000, "h") != 0)
            state.SkipWithError("clhisto failed");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
    }
    state.counters["per_value"] = per_item(million);
}
BENCHMARK(BM_Clhisto)->Unit(benchmark::kMillisecond);

// ---- Records copied --------------------------------------------------------------

constexpr int wide = 20;

// 10^6 records of 20 fields appended behind 10^6 others.
void BM_Attchdat(benchmark::State &state)
{
    bench_space space;
    make_frame(space.sys, "s", million, wide, 5);
    for (auto _ : state) {
        // Appending makes "t" longer, so each pass needs a new copy of "s" to start from 10^6
        // records again. The first pass has no "t" to remove, and the result of that call is
        // ignored. None of this is timed.
        state.PauseTiming();
        ril::remove_entry(space.sys, "t");
        ril::copy_data_frame(space.sys, "s", "t");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
        state.ResumeTiming();
        if (ril::append_frame_records(space.sys, "t", "s") != 0)
            state.SkipWithError("attchdat failed");
    }
    // Only the 20,000,000 appended values are counted, not those already in "t".
    state.counters["per_value"] = per_item(static_cast<double>(million) * wide);
}
BENCHMARK(BM_Attchdat)->Unit(benchmark::kMillisecond);

// Runs of 2 records side by side: about 2 * 20 values per record.
void BM_Concseq(benchmark::State &state)
{
    bench_space space;
    make_frame(space.sys, "d", million, wide, 6);
    for (auto _ : state) {
        if (ril::concatenate_runs(space.sys, "d", nullptr, "o", 2, 1, 1, 0) != 0)
            state.SkipWithError("concseq failed");
        // The output is removed outside the timing, which leaves the name "o" free for the next
        // pass.
        state.PauseTiming();
        ril::remove_entry(space.sys, "o");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
        state.ResumeTiming();
    }
    // Runs of two that start at each record number 999,999, one fewer than the records, because
    // the last record has no successor. With 40 values each, a pass writes 39,999,960.
    state.counters["per_value"] = per_item(2.0 * (million - 1) * wide);
}
BENCHMARK(BM_Concseq)->Unit(benchmark::kMillisecond);

// Every record differs from the one before: all are kept.
void BM_Compact(benchmark::State &state)
{
    bench_space space;
    make_frame(space.sys, "d", million, wide, 7);
    int kept = 0;
    for (auto _ : state) {
        if (ril::drop_repeated_records(space.sys, "d", "o", "idx") != 0)
            state.SkipWithError("compact failed");
        state.PauseTiming();
        // The length of "idx" gives the number of records kept. It has to be read before the entry
        // is removed below.
        ril::get_entry_data(space.sys, "idx", nullptr, nullptr, &kept, nullptr);
        ril::remove_entry(space.sys, "o");
        ril::remove_entry(space.sys, "idx");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
        state.ResumeTiming();
    }
    // Reported so that a reader can see that the data really had no repeats; it should be
    // 1,000,000. The count comes from the last pass.
    state.counters["kept"] = kept;
    state.counters["per_value"] = per_item(static_cast<double>(kept) * wide);
}
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond);

// Two sequences of 5 * 10^5 records, keys interleaved, 10 data fields each:
// 10^6 rows of 21 values.
void BM_Mixseq(benchmark::State &state)
{
    bench_space space;
    const int half = million / 2;
    std::vector<int32_t> keys1(static_cast<size_t>(half)), keys2(static_cast<size_t>(half));
    for (int r = 0; r < half; r++) {
        // The first sequence has the even keys 0, 2, 4 and so on, the second the odd ones 1, 3, 5.
        // Both ascend and share no key, so a merge by key has to switch sides at every row and
        // cannot join two records into one.
        keys1[static_cast<size_t>(r)] = 2 * r;
        keys2[static_cast<size_t>(r)] = 2 * r + 1;
    }
    ril::create_data_frame(space.sys, "k1");
    insert_ints(space.sys, "k1", "key", keys1);
    ril::create_data_frame(space.sys, "k2");
    insert_ints(space.sys, "k2", "key", keys2);
    make_frame(space.sys, "d1", half, wide / 2, 8);
    // d2's fields need names of their own.
    std::mt19937 random(10);
    // make_frame would name the fields f0 to f9 again, as in "d1", and both sets end up side by
    // side in "o". Hence the fields g0 to g9 are filled by hand.
    ril::create_data_frame(space.sys, "d2");
    for (int f = 0; f < wide / 2; f++) {
        std::vector<float> values(static_cast<size_t>(half));
        for (float &v : values)
            v = static_cast<float>(random() % 1000);
        insert_floats(space.sys, "d2", numbered("g", f), values);
    }
    int rows = 0;
    for (auto _ : state) {
        if (ril::merge_key_sequences(space.sys, "k1", "d1", "k2", "d2", "o") != 0)
            state.SkipWithError("mixseq failed");
        state.PauseTiming();
        // The row count is taken from the merged key field while "o" still exists.
        ril::get_entry_data(space.sys, "o.key", nullptr, nullptr, &rows, nullptr);
        ril::remove_entry(space.sys, "o");
        ril::scratch_free_all(&ril::command_scratch, nullptr);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    // Each row has one key and 10 data fields from either side, 21 values in all.
    state.counters["per_value"] = per_item(static_cast<double>(rows) * (wide + 1));
}
BENCHMARK(BM_Mixseq)->Unit(benchmark::kMillisecond);

// ---- Rule trees ------------------------------------------------------------------

constexpr int tree_records = 10000;
// With 10,000 records spread at random over 200 boxes, a box gets about 50.
constexpr int tree_boxes = 200;
constexpr int tree_variables = 10;
constexpr int tree_groups = 5;

// Records drawn around 200 box centres; each box spans the records it drew,
// and the boxes fall into 5 groups by their first coordinate.
void make_rule_inputs(root_handle sys)
{
    // One generator serves the centres, the choice of box and the spread, so adding or moving a
    // draw changes all the data after it.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> spread(0.0f, 0.03f);
    std::vector<std::vector<float>> centres(tree_boxes, std::vector<float>(tree_variables));
    for (auto &c : centres)
        for (float &v : c)
            v = unit(random);
    std::vector<std::vector<float>> columns(tree_variables, std::vector<float>(tree_records));
    std::vector<std::vector<int32_t>> members(tree_boxes);
    // The starting bounds are inverted on purpose, 2 for low and -1 for high. Centres lie in 0..1
    // and the spread is 0.03, so the first record drawn replaces both. A box without records would
    // keep low above high.
    std::vector<std::vector<float>> low(tree_variables, std::vector<float>(tree_boxes, 2.0f));
    std::vector<std::vector<float>> high(tree_variables, std::vector<float>(tree_boxes, -1.0f));
    for (int r = 0; r < tree_records; r++) {
        int b = static_cast<int>(random() % tree_boxes);
        members[static_cast<size_t>(b)].push_back(r);
        for (int l = 0; l < tree_variables; l++) {
            // A centre of 0.40 with a spread of 0.02 gives 0.42, and the box is then widened to
            // take it in. Every record therefore lies inside its own box, though it may also fall
            // inside others.
            float v = centres[static_cast<size_t>(b)][static_cast<size_t>(l)] + spread(random);
            columns[static_cast<size_t>(l)][static_cast<size_t>(r)] = v;
            low[static_cast<size_t>(l)][static_cast<size_t>(b)] = std::min(low[static_cast<size_t>(l)][static_cast<size_t>(b)], v);
            high[static_cast<size_t>(l)][static_cast<size_t>(b)] = std::max(high[static_cast<size_t>(l)][static_cast<size_t>(b)], v);
        }
    }
    ril::create_data_frame(sys, "d");
    ril::create_data_frame(sys, "b");
    for (int l = 0; l < tree_variables; l++)
        insert_floats(sys, "d", numbered("v", l), columns[static_cast<size_t>(l)]);
    // Row b of this frame is box b. The ten lower bounds go in first, lo0 to lo9, and the ten
    // upper bounds hi0 to hi9 after them.
    for (int l = 0; l < tree_variables; l++)
        insert_floats(sys, "b", numbered("lo", l), low[static_cast<size_t>(l)]);
    for (int l = 0; l < tree_variables; l++)
        insert_floats(sys, "b", numbered("hi", l), high[static_cast<size_t>(l)]);
    // Each class is named after its box number and lists the records drawn around that box.
    ril::create_cldata(sys, "m");
    for (int b = 0; b < tree_boxes; b++)
        insert_class(sys, "m", std::to_string(b), members[static_cast<size_t>(b)]);
    std::vector<std::vector<int32_t>> groups(tree_groups);
    for (int b = 0; b < tree_boxes; b++) {
        // A first coordinate of 0.37 gives 1.85 and so group 1. The minimum covers a coordinate
        // that rounds to 1.0, which would give 5, one past the last group.
        int g = std::min(tree_groups - 1, static_cast<int>(centres[static_cast<size_t>(b)][0] * tree_groups));
        groups[static_cast<size_t>(g)].push_back(b);
    }
    // The members of these classes are box numbers, that is rows of "b", while those of "m" are
    // record numbers.
    ril::create_cldata(sys, "g");
    for (int g = 0; g < tree_groups; g++)
        insert_class(sys, "g", numbered("G", g), groups[static_cast<size_t>(g)]);
}

// One trial's evaluation (steps B and C) of the largest group with all its
// boxes as top nodes: per record x top node x variable.
void BM_RuleEvaluation(benchmark::State &state)
{
    bench_space space;
    make_rule_inputs(space.sys);
    {
        // The inner block ends the redirection before the timed loop, so later output reaches the
        // console again.
        quiet_console quiet;
        ril::build_rule_tree(space.sys, "d", "b", "g", "m", 0.5f, -1.0f, 0, "rt");
    }
    int usage = USAGE_RULE_TREE;
    void *record = nullptr;
    // The tree is borrowed from the entry "rt" and not freed here. The group pointer below leads
    // into it, so "rt" has to stay in place until the loop is done.
    ril::get_struct_data(space.sys, "rt", &usage, &record);
    auto *tree = static_cast<ril::rule_tree *>(record);
    ril::rule_group *group = tree->groups[0].get();
    // Finds the group with the most rules, to time the heaviest case. On a tie the earlier group
    // stays.
    for (auto &g : tree->groups) {
        if (g->rules.size() > group->rules.size())
            group = g.get();
    }
    ril::rule_data data;
    data.records = tree_records;
    data.variables = tree_variables;
    // Values are stored variable by variable: record r of variable l is at l * 10,000 + r, so
    // record 7 of variable 3 is at 30,007.
    data.values.resize(static_cast<size_t>(tree_records) * tree_variables);
    for (int l = 0; l < tree_variables; l++) {
        void *column = nullptr;
        ril::get_entry_data(space.sys, numbered("d.v", l).c_str(), nullptr, nullptr,
                            nullptr, &column);
        std::copy_n(static_cast<const float *>(column), tree_records,
                    data.values.begin() + static_cast<std::ptrdiff_t>(l) * tree_records);
    }
    ril::rule_work work;
    for (auto _ : state) {
        // The evaluation comes first, since the error is then taken with the same work object.
        // That object lives outside the loop and is used again in every pass.
        ril::evaluate_rule_nodes(*group, data, work);
        benchmark::DoNotOptimize(ril::group_rule_error(*group, data, -1.0f, work));
    }
    // A group of 40 rules makes 10,000 * 40 * 10 = 4,000,000 units per pass. The number of rules
    // is reported as "tops", because it depends on how the centres fall into groups.
    double units = static_cast<double>(tree_records) * static_cast<double>(group->rules.size()) *
                   tree_variables;
    state.counters["tops"] = static_cast<double>(group->rules.size());
    state.counters["per_unit"] = per_item(units);
}
BENCHMARK(BM_RuleEvaluation)->Unit(benchmark::kMicrosecond);

// The whole command with five candidate slots.
void BM_Grp2rt(benchmark::State &state)
{
    bench_space space;
    make_rule_inputs(space.sys);
    for (auto _ : state) {
        // The redirection lasts for one pass, so setting it up and undoing it is part of the
        // measured time, as is removing "rt".
        quiet_console quiet;
        if (ril::build_rule_tree(space.sys, "d", "b", "g", "m", 0.5f, -1.0f, 5, "rt") != 0)
            state.SkipWithError("grp2rt failed");
        ril::remove_entry(space.sys, "rt");
    }
}
BENCHMARK(BM_Grp2rt)->Unit(benchmark::kMillisecond);

}  // namespace

// makerules at the sizes it meets: 10^6 records of 50 variables in 20 classes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "som/rules/rule_internal.h"
#include "som/rules/rules.h"

namespace {

using namespace ril;

// Times rule making at three depths: the whole make_rules call, the statistics pass over a
// prepared rule_problem, and the choice of a single label. The first two share one name space,
// which space() builds on first use and keeps until the process ends, so the million records are
// generated once. Both must therefore leave "d" and "c" as they found them and clear away whatever
// they add. The label benchmark draws its own values and needs no name space.
constexpr int records = 1000000;
constexpr int variables = 50;
constexpr int classes = 20;

// A data frame "d" whose variables shift with the class, and a class data
// "c" of ascending record numbers (record i belongs to a class drawn at random).
struct rule_space {
    name_entry *root = nullptr;

    rule_space()
    {
        reset_kernel_state();
        create_root(&root);
        init_sys_entry(&root);
        uint32_t state = 12345;
        auto draw = [&state] {
            // The product wraps modulo 2^32, and the fixed start value gives the same data in each
            // run. The low 8 bits, which have short periods in such a generator, are dropped, so a
            // draw has 24 bits.
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        std::vector<int> class_of(records);
        std::vector<std::vector<int32_t>> members(classes);
        for (int i = 0; i < records; i++) {
            class_of[i] = static_cast<int>(draw() % classes);
            // Records are visited in ascending order, so the member lists come out sorted without
            // a sort.
            members[class_of[i]].push_back(i);
        }
        create_data_frame(&root, "d");
        for (int v = 0; v < variables; v++) {
            auto *data = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, records * sizeof(float)));
            for (int i = 0; i < records; i++) {
                // The shift is 0 to 6 and the noise below adds 0 up to 2, so neighbouring shifts
                // overlap. Class 5 in variable 2 has 5 * 5 % 7 = 4 and values in [4, 6). Classes
                // equal modulo 7, such as 0, 7 and 14, have the same shift in every variable.
                float shift = static_cast<float>((class_of[i] * (v + 3)) % 7);
                data[i] = shift + static_cast<float>(draw() % 10000) / 5000.0f;
            }
            std::string name = "x" + std::to_string(v);
            insert_field(&root, "d", name.c_str(), TYPE_FLOAT, USAGE_FIELD, records, data);
        }
        create_cldata(&root, "c");
        for (int c = 0; c < classes; c++) {
            auto *list = static_cast<int32_t *>(
                scratch_alloc(&command_scratch, nullptr, members[c].size() * sizeof(int32_t)));
            std::copy(members[c].begin(), members[c].end(), list);
            std::string name = "k" + std::to_string(c);
            insert_class(&root, "c", name.c_str(), static_cast<int>(members[c].size()), list);
        }
    }
    ~rule_space() { delete_root(&root); }
};

rule_space &space()
{
    // A function-local static is built at the first call, so a run filtered to the label benchmark
    // never pays for it.
    static rule_space s;
    return s;
}

// Arguments: -mass (-1: range mode 1), fuzzy.
void BM_MakeRules(benchmark::State &state)
{
    rule_space &s = space();
    const int mass = static_cast<int>(state.range(0));
    const bool fuzzy = state.range(1) != 0;
    int texts = 0;
    for (auto _ : state) {
        int rc = make_rules(&s.root, "d", "c", "rules", mass <= 0 ? 1 : 0, fuzzy, mass, 1.0, 2000000);
        if (rc != 0) {
            state.SkipWithError("makerules failed");
            break;
        }
        int count = 0;
        get_entry_data(&s.root, "rules", nullptr, nullptr, &count, nullptr);
        texts = count;
        // The next iteration writes "rules" again, so the entry is removed first. Neither this nor
        // the count above is taken out of the timing.
        remove_path(&s.root, "rules");
    }
    state.counters["texts"] = texts;
}
BENCHMARK(BM_MakeRules)->Args({-1, 0})->Args({80, 0})->Args({80, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// The statistics pass alone (ranges, labels and points of every class).
void BM_RuleStatistics(benchmark::State &state)
{
    rule_space &s = space();
    const int mass = static_cast<int>(state.range(0));
    name_entry **data_members = nullptr, **class_members = nullptr;
    int n = 0, k = 0;
    get_frame_items(&s.root, "d", nullptr, &n, &data_members);
    get_frame_items(&s.root, "c", nullptr, &k, &class_members);
    for (auto _ : state) {
        // The problem is rebuilt in each iteration because the pass stores its results, such as
        // points, in it. Filling in the columns and classes is thus part of the measured time.
        rule_problem p;
        p.variable_count = n;
        p.record_count = records;
        // The mass is a fraction here, 80 * 0.01 = 0.8, whereas BM_MakeRules passes the 80 itself.
        p.settings = {mass <= 0 ? 1 : 0, mass * 0.01, 1.0, 2000000};
        for (int v = 0; v < n; v++)
            p.columns.push_back({static_cast<const float *>(data_members[v]->data), nullptr});
        for (int c = 0; c < k; c++) {
            auto *first = static_cast<const int32_t *>(class_members[c]->data);
            p.classes.emplace_back(first, first + class_members[c]->count);
        }
        compute_rule_statistics(p);
        benchmark::DoNotOptimize(p.points.data());
    }
}
BENCHMARK(BM_RuleStatistics)->Arg(-1)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(3);

// One label over a class of 50,000 values (the hot part of the statistics).
void BM_LinguisticLabel(benchmark::State &state)
{
    std::vector<float> values(50000);
    uint32_t seed = 99;
    for (float &v : values) {
        // A 24-bit integer fits a float exactly, so the quotient stays below 1 and the values lie
        // in [0, 10), inside the range given to best_linguistic_label.
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 10.0f;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(best_linguistic_label(values.data(), 50000, 0.0, 10.0));
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_LinguisticLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

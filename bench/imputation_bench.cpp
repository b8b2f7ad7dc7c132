// Edit rules, category coding, normal-model imputation, regression and the
// distribution distance at the application's sizes: 10^6 records of 20
// fields, 10 to 100 rules, up to 50 missing patterns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/expression/expression.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/interpreter/tokens.h"
#include "methods/matrices/matrix_services.h"

namespace {

using namespace ril;
using namespace ril_bench;

// Builds large synthetic frames in one namespace and times missing-data commands over them.
// space() makes that namespace and its complete "data" frame on first use; the benchmarks then add
// the frames, rule tables or model vectors they need. Most hand a command line and its output
// names to time_missing_data, while the conditions-only case calls the expression evaluator in its
// own loop. Since entries outlive the benchmark that made them, names must not collide: one-off
// inputs sit behind static flags, and the large extra frames are removed after use.
constexpr int records = 1000000;
constexpr int fields = 20;

// Stands in for the message printer, so text the commands print goes nowhere.
int print_nothing(const char *) { return 0; }

// Int fields g0.. of a frame, the r-th value pseudo-random modulo distinct.
void int_frame(bench_space &s, const char *name, int count, int distinct, uint32_t seed)
{
    create_data_frame(s.sys, name);
    for (int f = 0; f < fields; f++) {
        // The column is handed to insert_field below and is not freed here.
        auto *data = static_cast<int32_t *>(scratch_alloc(&command_scratch, nullptr, count * sizeof(int32_t)));
        for (int r = 0; r < count; r++) {
            // The seed runs on from one field to the next, so the columns differ, yet the same
            // starting seed gives the same frame in every run.
            seed = seed * 1103515245u + 12345u;
            // The shift drops the low bits, which repeat with short periods in this kind of
            // generator, and leaves 24 bits, so the result is never negative. With distinct 10, a
            // shifted value of 123 becomes category 3. distinct must be above zero.
            data[r] = static_cast<int32_t>((seed >> 8) % distinct);
        }
        std::string field = "g" + std::to_string(f);
        insert_field(s.sys, name, field.c_str(), TYPE_INT, USAGE_FIELD, count, data);
    }
}

bench_space &space()
{
    // The static initialiser runs once, so the 20 million floats are made a single time. The space
    // is never deleted and stays valid for every later benchmark.
    static bench_space *s = [] {
        auto *made = new bench_space;
        print_function = print_nothing;
        // The callback tells which cells are missing; returning false throughout keeps each record
        // complete.
        made->float_frame("data", records, fields, 777u, [](int, int) { return false; });
        return made;
    }();
    return *s;
}

// ---- editrules ----

// Rules whose conditions each flag the records above `limit` (0.95: about
// 5 %; 2: none).
std::vector<std::string> rule_lines(int rules, const char *limit)
{
    // Two heading lines come first, the second giving the rule count, then three lines for each
    // rule: 10 rules make 32 lines.
    std::vector<std::string> lines = {"TRUE", std::to_string(rules)};
    for (int k = 0; k < rules; k++) {
        // Rule k tests field k modulo 20 and names the next field for imputation, wrapping at the
        // end: rule 19 tests f19 and imputes f0. With 100 rules each field is tested by five of
        // them.
        const int f = k % fields, g = (k + 1) % fields;
        lines.push_back("CONDITION: 'f" + std::to_string(f) + "' > " + limit);
        lines.push_back("EDIT: f" + std::to_string(f) + "=0.5|0.25");
        lines.push_back("IMPUTE: f" + std::to_string(g));
    }
    return lines;
}

// Enters the rule text as a frame with one string field, "line", whose rows are the lines in
// order.
void make_rule_table(bench_space &s, const char *name, int rules, const char *limit)
{
    const std::vector<std::string> lines = rule_lines(rules, limit);
    auto *items = static_cast<char **>(scratch_alloc(&command_scratch, nullptr, lines.size() * sizeof(char *)));
    for (size_t k = 0; k < lines.size(); k++) {
        // Each string gets its own block with one byte more for the terminator, which the copy
        // below includes, because the local vector of lines is gone when the function returns.
        items[k] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, lines[k].size() + 1));
        std::copy(lines[k].c_str(), lines[k].c_str() + lines[k].size() + 1, items[k]);
    }
    create_data_frame(s.sys, name);
    insert_field(s.sys, name, "line", TYPE_STRING, USAGE_FIELD, static_cast<int>(lines.size()), items);
}

void BM_Editrules(benchmark::State &state)
{
    bench_space &s = space();
    const int rules = static_cast<int>(state.range(0));
    const char *limit = state.range(1) ? "0.95" : "2";
    // Both arguments go into the name, so the four cases keep separate tables in the shared space,
    // such as rules10_0 and rules10_1.
    const std::string table = "rules" + std::to_string(rules) + "_" + std::to_string(state.range(1));
    make_rule_table(s, table.c_str(), rules, limit);
    const std::string line = "editrules -d data -erd " + table + " -dout p -md -9 -edit 0";
    s.time_missing_data(state, line, {"p"});
}
// Second argument: 1 when about 5 % of the records fail each rule, 0 for none.
BENCHMARK(BM_Editrules)
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The floor: the rules' conditions evaluated alone.
void BM_EditruleConditionsOnly(benchmark::State &state)
{
    bench_space &s = space();
    const int rules = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int k = 0; k < rules; k++) {
            // The same test as in the rule table, but with the field's frame spelled out, since no
            // command option names the frame here.
            const std::string text = "'data.f" + std::to_string(k % fields) + "' > 0.95";
            int type = 0, count = 0;
            // Starts as null so that the free below is harmless if a failed evaluation leaves it
            // unset; SkipWithError does not leave the inner loop by itself.
            void *vector = nullptr;
            if (eval_expression_vector(s.sys, text.c_str(), &type, &count, &vector, 0, "-1") != 0)
                state.SkipWithError("condition failed");
            // The result vector belongs to the caller, so each condition's million values are
            // released before the next is evaluated.
            free(vector);
        }
}
BENCHMARK(BM_EditruleConditionsOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- hashbin ----

// Category counts of 20 int fields of 10^6 records with 10 .. 10^5 distinct values.
void BM_HashbinCounts(benchmark::State &state)
{
    bench_space &s = space();
    const int distinct = static_cast<int>(state.range(0));
    const std::string frame = "cat" + std::to_string(distinct);
    int_frame(s, frame.c_str(), records, distinct, 99u);
    const std::string line = "hashbin -d " + frame + " -fout n -tablesize 1000";
    s.time_missing_data(state, line, {"n"});
    // One value is one cell of the frame, 20 million in all, whatever the number of categories.
    set_per_value(state, static_cast<double>(records) * fields);
    // Takes 80 MB of ints out of the shared space before the next size is made.
    remove_path(s.sys, frame.c_str());
}
BENCHMARK(BM_HashbinCounts)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Indicators of 20 fields of 10 categories: 200 indicator fields of 10^6.
void BM_HashbinIndicators(benchmark::State &state)
{
    bench_space &s = space();
    int_frame(s, "cat_ind", records, 10, 7u);
    s.time_missing_data(state, "hashbin -d cat_ind -dout h -fout n", {"h", "n"});
    set_per_value(state, static_cast<double>(records) * fields);
    remove_path(s.sys, "cat_ind");
}
BENCHMARK(BM_HashbinIndicators)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- imputenorm ----

// Sigma: variance 4, covariance 2 between any two fields; mu 0.5.
void make_normal_model(bench_space &s)
{
    dense_matrix sigma;
    sigma.rows = sigma.columns = fields;
    sigma.values.assign(fields * fields, 2.0f);
    // The diagonal of a row by row matrix lies at k * fields + k, for example index 63 for k = 3.
    // Raising it from 2 to 4 makes the matrix positive definite (its eigenvalues are 2 and 42), as
    // a covariance matrix of a proper normal model has to be.
    for (int k = 0; k < fields; k++)
        sigma.values[k * fields + k] = 4.0f;
    create_dense_matrix_entry(s.sys, "sigma", sigma, USAGE_DATA);
    auto *mu = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, fields * sizeof(float)));
    for (int k = 0; k < fields; k++)
        mu[k] = 0.5f;
    // No frame is named, as the command line refers to the vector simply as mu.
    insert_field(s.sys, nullptr, "mu", TYPE_FLOAT, USAGE_FIELD, fields, mu);
}

// 10^6 records: one in ten complete, the others in one of `patterns` missing
// patterns of one to five fields, changing from record to record.
void BM_Imputenorm(benchmark::State &state)
{
    bench_space &s = space();
    const int patterns = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    // The function runs once per argument set, but sigma and mu stay in the shared space and need
    // entering only the first time.
    static bool made = false;
    if (!made) {
        make_normal_model(s);
        made = true;
    }
    const std::string frame = "holes" + std::to_string(patterns);
    s.float_frame(frame.c_str(), records, fields, 31u, [patterns](int r, int f) {
        if (r % 10 == 0)
            return false;
        // The missing fields form a run of width fields from first, wrapping past the last field.
        // With 50 patterns, record 14 has p = 14, width 5 and first 18, so f18, f19, f0, f1 and f2
        // are missing.
        const int p = r % patterns;
        const int width = 1 + p % 5;
        const int first = (p * 7) % fields;
        // Adding fields before the modulo keeps the distance from first non-negative: for f = 0
        // and first = 18 it is 2, not -18.
        return (f - first + fields) % fields < width;
    });
    const std::string line = "imputenorm -d " + frame + " -covmat sigma -f mu -md -9 -dout out" +
                             (draw ? " -stochastic 1" : "");
    s.time_missing_data(state, line, {"out"});
    remove_path(s.sys, frame.c_str());
}
BENCHMARK(BM_Imputenorm)
    ->Args({1, 0})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// ---- linreg and ksdist ----

// Ten iterations of the fit over 10^6 records of 20 regressors.
void BM_LinregFit(benchmark::State &state)
{
    bench_space &s = space();
    static bool made = false;
    if (!made) {
        // The target cycles through 0 to 99 and has one value per record of "data", so the two
        // line up row by row.
        auto *t = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, records * sizeof(float)));
        for (int r = 0; r < records; r++)
            t[r] = static_cast<float>(r % 100);
        insert_field(s.sys, nullptr, "target", TYPE_FLOAT, USAGE_FIELD, records, t);
        made = true;
    }
    s.time_missing_data(state, "linreg -operand 0 -fin target -fout c -d data -iterations 10", {"c"});
    // Ten iterations over 20 million cells count as 200 million values.
    set_per_value(state, 10.0 * records * fields);
}
BENCHMARK(BM_LinregFit)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Ksdist(benchmark::State &state)
{
    bench_space &s = space();
    s.time_missing_data(state, "ksdist -f1 data.f0 -f2 data.f1 -w1 data.f2 -fout k", {"k"});
    // Counts the two compared fields, f0 and f1; the third field, passed as -w1, is left out of
    // the figure.
    set_per_value(state, 2.0 * records);
}
BENCHMARK(BM_Ksdist)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

// eval_expression_vector over many records, and the engine's random generator.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/expression/expression.h"
#include "kernel/host/kernel_state.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/random.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril;

// A root with int fields "a", "b", "c" and string fields "s", "t" of n records.
struct Fields {
    // The handle of the root. Callers pass its address to the evaluator and the binder, so a
    // Fields object must outlive every expression bound to it.
    name_entry *cell = nullptr;

    explicit Fields(int n)
    {
        // Kernel state is reset before anything is allocated, so that each benchmark starts from
        // the same point; the arrays below all come from command_scratch.
        reset_kernel_state();
        create_root(&cell);
        auto *a = static_cast<int32_t *>(scratch_alloc(&command_scratch, nullptr, n * sizeof(int32_t)));
        auto *b = static_cast<int32_t *>(scratch_alloc(&command_scratch, nullptr, n * sizeof(int32_t)));
        auto *c = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, n * sizeof(float)));
        auto *s = static_cast<char **>(scratch_alloc(&command_scratch, nullptr, n * sizeof(char *)));
        auto *t = static_cast<char **>(scratch_alloc(&command_scratch, nullptr, n * sizeof(char *)));
        for (int i = 0; i < n; i++) {
            a[i] = i;
            b[i] = i % 97;
            // Field c holds floats, from 0 to 499.5 in steps of a half, so expressions over a, b
            // and c mix integers with floats. Record 1999 has b = 59 and c = 499.5.
            c[i] = static_cast<float>(i % 1000) * 0.5f;
            char text[32];
            std::snprintf(text, sizeof text, "rec%06d-abab", i);
            // text is reused for each record, so the string is copied to a piece of its own. Up to
            // record 999999 it has 14 characters, plus the closing zero.
            s[i] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, std::strlen(text) + 1));
            std::strcpy(s[i], text);
            t[i] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, 8));
            std::strcpy(t[i], "-tail");
        }
        insert_entry(&cell, "a", TYPE_INT, USAGE_FIELD, n, a);
        insert_entry(&cell, "b", TYPE_INT, USAGE_FIELD, n, b);
        insert_entry(&cell, "c", TYPE_FLOAT, USAGE_FIELD, n, c);
        insert_entry(&cell, "s", TYPE_STRING, USAGE_FIELD, n, s);
        insert_entry(&cell, "t", TYPE_STRING, USAGE_FIELD, n, t);
    }
    ~Fields()
    {
        // Undoes the constructor in reverse: the root is deleted while the kernel state it was
        // made under still stands.
        delete_root(&cell);
        reset_kernel_state();
    }
};

void free_result(int type, int count, void *vector)
{
    // For type 3 the vector is an array of separately allocated strings. They must go first, as
    // the array holds the pointers to them; other types are one block.
    if (type == 3)
        for (int i = 0; i < count; i++)
            std::free(static_cast<char **>(vector)[i]);
    std::free(vector);
}

// Builds the fields once, outside the timing, then evaluates the same text again and again.
// Parsing, binding and the release of the result are all part of the measured time.
void run_vector(benchmark::State &state, const char *text)
{
    const int n = static_cast<int>(state.range(0));
    Fields fields(n);
    for (auto _ : state) {
        int type = 0, count = 0;
        void *vector = nullptr;
        int rc = eval_expression_vector(&fields.cell, text, &type, &count, &vector, 0, nullptr);
        if (rc != 0) {
            state.SkipWithError("expression failed");
            // SkipWithError only marks the run as failed, so the break is needed to leave the loop
            // before free_result is given the outputs of a failed call.
            break;
        }
        free_result(type, count, vector);
    }
    // Counts records, so the reported rate is records per second.
    state.SetItemsProcessed(state.iterations() * n);
}

// (a) numeric comparison and arithmetic over three fields.
void BM_ExpressionNumeric(benchmark::State &state)
{
    run_vector(state, "'a' * 2 + 'b' > 'c' - 1 AND 'b' % 7 != 0");
}
BENCHMARK(BM_ExpressionNumeric)->Arg(1000000)->Unit(benchmark::kMillisecond);

// (b) string operators: concatenation, REPLACE and SUBSTR over three fields.
void BM_ExpressionStrings(benchmark::State &state)
{
    // The operand 'b' % 5 differs from record to record, from 0 to 4, so it has to be worked out
    // for each one. Single quotes enclose field names and double quotes enclose text.
    run_vector(state, "(('s' + 't') REPLACE \"ab\" : \"X\") SUBSTR 'b' % 5 : 8");
}
BENCHMARK(BM_ExpressionStrings)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Parse and bind alone: the same at every record count.
void BM_ExpressionParseBind(benchmark::State &state)
{
    Fields fields(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh expression for each pass, so no pass finds a tree that is already parsed or
        // bound.
        expression expr{nullptr, nullptr, 1, 0};
        int rc = expr_parse("'a' * 2 + 'b' > 'c' - 1 AND 'b' % 7 != 0", &expr);
        // Binding works on the root that parsing leaves in expr, so it is tried only after a parse
        // that returned 0. expr_free runs on both paths.
        if (rc == 0)
            rc = expr_bind(&fields.cell, &expr, expr.root);
        benchmark::DoNotOptimize(rc);
        expr_free(&expr);
    }
}
BENCHMARK(BM_ExpressionParseBind)->Arg(10)->Arg(1000000);

void BM_NextRandom(benchmark::State &state)
{
    // Reset once before the loop, so every run times the sequence from the same starting state.
    reset_random_state();
    for (auto _ : state)
        benchmark::DoNotOptimize(next_random());
}
BENCHMARK(BM_NextRandom);

}  // namespace

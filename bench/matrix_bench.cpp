// The matrix file writer and reader on a 1000 x 1000 float matrix, and
// print of a field of 10^6 values. Counter "per_value" is the figure to
// compare with the targets.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/namespace/frames.h"
#include "kernel/matrices/matrix.h"
#include "kernel/matrices/matrix_text.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril;

constexpr int32_t side = 1000;

// Builds the same matrix on each call, since the generator starts from a fixed seed. Callers pass
// the record to insert_matrix_record and do not free it themselves.
matrix_record *make_matrix()
{
    // Zeroed memory gives the members not set below a defined value.
    matrix_record *m = static_cast<matrix_record *>(calloc(1, sizeof(matrix_record)));
    m->value_type = MATRIX_FLOAT;
    m->ndims = 2;
    m->dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    m->dims[0] = m->dims[1] = side;
    alloc_matrix_values(MATRIX_FLOAT, m->dims, 2, &m->values);
    // The values of this matrix are reached through an array of row pointers, not as one flat
    // block, hence the double indexing below.
    float **rows = static_cast<float **>(m->values);
    uint32_t state = 1;
    for (int32_t r = 0; r < side; r++)
        for (int32_t c = 0; c < side; c++) {
            state = state * 1103515245u + 12345u;
            // The shift leaves 24 bits, so the signed cast cannot go negative and the values run
            // from 0 to about 200.6. The first state, 1103527590, gives 4310654, then 110654 after
            // the remainder, and 110.987 after the division.
            rows[r][c] = static_cast<float>(static_cast<int32_t>(state >> 8) % 200000) / 997.0f;
        }
    return m;
}

void per_value(benchmark::State &state, double values)
{
    state.counters["per_value"] = ril_bench::per_item(values);
}

// A name space holding the matrix as "m".
struct bench_root {
    name_entry *cell = nullptr;
    // The root has to be created first, as init_sys_entry works on the same cell. The destructor
    // then deletes it on every way out of a benchmark.
    bench_root()
    {
        create_root(&cell);
        init_sys_entry(&cell);
    }
    ~bench_root() { delete_root(&cell); }
};

void BM_Savem(benchmark::State &state)
{
    bench_root root;
    matrix_record *m = make_matrix();
    insert_matrix_record(&root.cell, "m", m);
    const std::string file = "/tmp/ril_bench_matrix.txt";
    // Every iteration writes to the same path, and the file is removed only after the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(save_matrix_file(&root.cell, file.c_str(), "m"));
    per_value(state, static_cast<double>(side) * side);
    remove(file.c_str());
}
BENCHMARK(BM_Savem)->Unit(benchmark::kMillisecond);

void BM_Loadm(benchmark::State &state)
{
    bench_root root;
    matrix_record *m = make_matrix();
    insert_matrix_record(&root.cell, "m", m);
    const std::string file = "/tmp/ril_bench_matrix_in.txt";
    // The input comes from the writer itself, so the reader is timed on the text format that
    // save_matrix_file produces.
    save_matrix_file(&root.cell, file.c_str(), "m");
    for (auto _ : state) {
        benchmark::DoNotOptimize(load_matrix_file(&root.cell, file.c_str(), "copy"));
        // Removing the copy untimed lets each load start without an entry of that name.
        state.PauseTiming();
        remove_entry(&root.cell, "copy");
        state.ResumeTiming();
    }
    per_value(state, static_cast<double>(side) * side);
    remove(file.c_str());
}
BENCHMARK(BM_Loadm)->Unit(benchmark::kMillisecond);

// print of a field of n values: linear in n.
void BM_PrintField(benchmark::State &state)
{
    bench_root root;
    const int n = static_cast<int>(state.range(0));
    void *data;
    alloc_typed_vector(TYPE_FLOAT, n, &data);
    for (int i = 0; i < n; i++)
        static_cast<float *>(data)[i] = static_cast<float>(i) * 0.5f;
    insert_field(&root.cell, nullptr, "f", TYPE_FLOAT, USAGE_FIELD, n, data);
    for (auto _ : state) {
        ret_buffer *reply = nullptr;
        // Each iteration starts a new reply, so output does not pile up across runs; setting it up
        // and freeing it are part of the measured time.
        ret_buffer_init(&reply);
        benchmark::DoNotOptimize(print_matrix(&root.cell, "f", &reply));
        ret_buffer_free(&reply);
    }
    per_value(state, n);
}
// The sizes grow tenfold, so per_value should stay roughly level while printing is linear; a clear
// rise with size points to extra cost per value.
BENCHMARK(BM_PrintField)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

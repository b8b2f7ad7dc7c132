// The matrix and statistics words' hot paths: the singular value
// decomposition (500 x 200, 300 x 300, tall ones of 10^5 rows, and the
// 1 x 3 of a one-point blob),
// the inverse of 200 x 200, the product of two 500 x 500 matrices, the
// reading of operands into dense blocks, and the statistics words. Counters: "ns_per_value" per
// element read, "ns_per_madd" per multiply-add of a product.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_data.h"
#include "data/frames/class_access.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "methods/matrices/matrix_services.h"
#include "numeric/singular_values.h"

namespace {

using namespace ril;
using ril_bench::bench_space;
using ril_bench::set_per_value;

// Column-order rows x columns values in [-1, 1) from seed.
std::vector<float> random_values(int rows, int columns, uint32_t seed)
{
    std::vector<float> v(static_cast<size_t>(rows) * columns);
    for (float &x : v) {
        seed = seed * 1103515245u + 12345u;
        x = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    }
    return v;
}

// A nested float matrix entry (as "matrix" and "loadm" make them) of random
// values; with a diagonal of `diagonal` added, a well-conditioned square one.
void put_matrix(root_handle sys, const char *path, int rows, int columns, uint32_t seed, float diagonal = 0)
{
    dense_matrix m;
    m.rows = rows;
    m.columns = columns;
    m.values = random_values(rows, columns, seed);
    for (int i = 0; i < rows && i < columns; i++)
        m.values[static_cast<size_t>(i) * columns + i] += diagonal;
    create_dense_matrix_entry(sys, path, m, USAGE_VDATA);
}

void BM_SvdDecompose(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    const std::vector<float> a = random_values(m, n, 11);
    std::vector<float> u(a.size()), w(static_cast<size_t>(n) * n), v(w.size());
    for (auto _ : state)
        if (svd_decompose(a.data(), m, n, u.data(), w.data(), v.data()) != 0)
            state.SkipWithError("no convergence");
}
BENCHMARK(BM_SvdDecompose)->Args({500, 200})->Args({300, 300})->Unit(benchmark::kMillisecond);
// Tall matrices: through the QR triangle from 4 columns on, the plain way
// with 3.
BENCHMARK(BM_SvdDecompose)
    ->Args({100000, 50})
    ->Args({100000, 8})
    ->Args({100000, 3})
    ->Args({1000, 200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvdDecompose)->Args({1, 3})->Args({1, 2})->Unit(benchmark::kNanosecond);

// The word: look-up and reading of the operand, the decomposition and the
// three new entries.
void BM_SvdWord(benchmark::State &state)
{
    const int m = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    bench_space space(bench_space::echo_off);
    put_matrix(space.sys, "a", m, n, 12);
    space.time_execute(state, "svd -m a", {"U_matrix", "W_matrix", "V_matrix"});
}
BENCHMARK(BM_SvdWord)->Args({500, 200})->Args({300, 300})->Args({100000, 50})->Unit(benchmark::kMillisecond);

void BM_InverseWord(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    put_matrix(space.sys, "a", n, n, 13, static_cast<float>(n) / 4);
    space.time_execute(state, "inverse -m a -mout b", {"b"});
}
BENCHMARK(BM_InverseWord)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_MxmWord(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    bench_space space(bench_space::echo_off);
    put_matrix(space.sys, "a", n, n, 14);
    put_matrix(space.sys, "b", n, n, 15);
    space.time_execute(state, "mxm -m1 a -m2 b -mout c", {"c"});
    state.counters["ns_per_madd"] = ril_bench::per_item(static_cast<double>(n) * n * n);
}
BENCHMARK(BM_MxmWord)->Arg(500)->Unit(benchmark::kMillisecond);

// The product kernel alone, row-major and column-order.
void BM_MultiplyMatrices(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> a = random_values(n, n, 16), b = random_values(n, n, 17);
    std::vector<float> c(a.size());
    for (auto _ : state) {
        multiply_matrices(a.data(), b.data(), n, n, n, c.data());
        benchmark::DoNotOptimize(c.data());
    }
    state.counters["ns_per_madd"] = ril_bench::per_item(static_cast<double>(n) * n * n);
}
BENCHMARK(BM_MultiplyMatrices)->Arg(500)->Unit(benchmark::kMillisecond);

// Reading a nested 1000 x 1000 operand (float or int) into a column-order
// and a row-major block.
void BM_ReadOperand(benchmark::State &state)
{
    const int side = 1000;
    const bool column_order = state.range(0) != 0;
    const int32_t type = state.range(1) != 0 ? MATRIX_INT : MATRIX_FLOAT;
    int32_t dims[2] = {side, side};
    matrix_record m{type, 2, dims, nullptr, MATRIX_NESTED};
    alloc_matrix_values(type, dims, 2, &m.values);
    column_matrix columns;
    dense_matrix rows;
    for (auto _ : state) {
        if (column_order)
            read_column_matrix(&m, columns);
        else
            read_dense_matrix(&m, rows);
    }
    free_matrix_values(m.values, dims, 2);
    ril_bench::set_per_value(state, static_cast<double>(side) * side);
}
BENCHMARK(BM_ReadOperand)->ArgNames({"columns", "ints"})->Args({1, 0})->Args({0, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The statistics words at the sizes they are made for: bands of a
// regression of 10^5 records on 10 regressors (the SVD of the 10^5 x 11
// design and the products around it), principal components of 10^5 x 50
// (the covariance and the scores), a quantile by bisection and the
// distribution function at its 1e4 bound.
void BM_ConfBandsWord(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0)), k = static_cast<int>(state.range(1));
    bench_space space(bench_space::echo_off);
    space.float_frame("x", n, k, 21, [](int, int) { return false; });
    space.float_frame("x0", 100, k, 22, [](int, int) { return false; });
    const std::vector<float> noise = random_values(n, 1, 23);
    std::vector<float> y(static_cast<size_t>(n));
    data_frame x;
    open_data_frame(space.sys, "x", frame_covers, x);
    for (int r = 0; r < n; r++) {
        float v = 1.0f + 0.1f * noise[static_cast<size_t>(r)];
        for (int i = 0; i < k; i++)
            v += static_cast<float>(i + 1) * static_cast<const float *>(x.fields[i]->data)[r];
        y[static_cast<size_t>(r)] = v;
    }
    space.add_floats("dep", "y", y);
    space.time_execute(state, "conf_bands -f dep.y -d x -d2 x0 -fout b -dout bands", {"b", "bands"});
    set_per_value(state, static_cast<double>(n) * (k + 1));
}
BENCHMARK(BM_ConfBandsWord)->Args({100000, 10})->Unit(benchmark::kMillisecond);

void BM_PrincipalWord(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0)), fields = static_cast<int>(state.range(1));
    bench_space space(bench_space::echo_off);
    space.float_frame("d", n, fields, 24, [](int, int) { return false; });
    space.time_execute(state, "principal -d d -dout s", {"s", "eigen"});
    set_per_value(state, static_cast<double>(n) * fields);
}
BENCHMARK(BM_PrincipalWord)->Args({100000, 50})->Unit(benchmark::kMillisecond);

void BM_TInvBisection(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    space.time_execute(state, "t_inv -deg 20 -conf 0.975 -fout q", {"q"});
}
BENCHMARK(BM_TInvBisection)->Unit(benchmark::kMillisecond);

void BM_TFuncAtBound(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    space.time_execute(state, "t_func -deg 5 -val 100000000000 -fout p", {"p"});
}
BENCHMARK(BM_TFuncAtBound)->Unit(benchmark::kMillisecond);

}  // namespace

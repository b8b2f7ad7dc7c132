// The radix-2 transform: fft_2d on 256 x 256 to 2048 x 2048 forward and on
// 1024 x 1024 inverse, fft_2d_real forward on the same sides (counter
// "per_butterfly": N M log2(N M) / 2 butterflies per call), the 1-D
// transform of 2^20 values, and conv of two 512 x 512 spectrum frames as a
// command line beside one 512 x 512 transform (conv runs three of them).
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdint.h>

#include <vector>

#include "bench_data.h"
#include "image/core/fourier.h"
#include "image/file_images/spectrum_frames.h"
#include "kernel/matrices/matrix.h"

namespace {

using namespace ril;

void fill(float **rows, int32_t n, int32_t m, uint32_t seed)
{
    for (int32_t i = 0; i < n; i++)
        for (int32_t j = 0; j < m; j++) {
            seed = seed * 1103515245u + 12345u;
            rows[i][j] = static_cast<float>((seed >> 8) & 0xFFFF) / 256.0f;
        }
}

double butterflies(int32_t n, int32_t m)
{
    const double cells = static_cast<double>(n) * m;
    return cells * log2(cells) / 2;
}

// Alternates forward and inverse, so the values stay in range; the figure is
// for the direction named, the other one running untimed.
void fft_2d_direction(benchmark::State &state, int direction)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    float **re = alloc_float_row_block(side, side, true), **im = alloc_float_row_block(side, side, true);
    fill(re, side, side, 1);
    fill(im, side, side, 2);
    for (auto _ : state) {
        if (direction < 0) {
            state.PauseTiming();
            fft_2d(re, im, 1, side, side);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(fft_2d(re, im, direction, side, side));
        if (direction > 0) {
            state.PauseTiming();
            fft_2d(re, im, -1, side, side);
            state.ResumeTiming();
        }
    }
    state.counters["per_butterfly"] = ril_bench::per_item(butterflies(side, side));
    free_float_row_block(re, side);
    free_float_row_block(im, side);
}

void BM_fft_2d_forward(benchmark::State &state)
{
    fft_2d_direction(state, 1);
}
BENCHMARK(BM_fft_2d_forward)->Arg(256)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_fft_2d_inverse(benchmark::State &state)
{
    fft_2d_direction(state, -1);
}
BENCHMARK(BM_fft_2d_inverse)->Arg(1024)->Unit(benchmark::kMillisecond);

// The transform of a real image (fft2 of an input without an imaginary
// part), forward, the image refilled untimed before each call; the counter
// counts the complex transform's butterflies, so it reads against
// BM_fft_2d_forward at the same side.
void BM_fft_2d_real_forward(benchmark::State &state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    float **re = alloc_float_row_block(side, side, true), **im = alloc_float_row_block(side, side, true);
    for (auto _ : state) {
        state.PauseTiming();
        fill(re, side, side, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fft_2d_real(re, im, 1, side, side));
    }
    state.counters["per_butterfly"] = ril_bench::per_item(butterflies(side, side));
    free_float_row_block(re, side);
    free_float_row_block(im, side);
}
BENCHMARK(BM_fft_2d_real_forward)->Arg(256)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

void BM_fft_complex(benchmark::State &state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
    uint32_t seed = 5;
    for (int32_t k = 0; k < n; k++) {
        seed = seed * 1103515245u + 12345u;
        re[static_cast<size_t>(k)] = static_cast<float>((seed >> 8) & 0xFFFF) / 256.0f;
    }
    int direction = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fft_complex(re.data(), im.data(), n, direction));
        direction = -direction;
    }
    state.counters["per_butterfly"] = ril_bench::per_item(static_cast<double>(n) * log2(n) / 2);
}
BENCHMARK(BM_fft_complex)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void put_spectrum(root_handle sys, const char *frame, int32_t side, uint32_t seed)
{
    float **re = alloc_float_row_block(side, side, true);
    fill(re, side, side, seed);
    create_float_matrix_member(sys, frame, "real", re, side, side);
}

// conv of two 512 x 512 frames, the output frame removed between runs.
void BM_conv(benchmark::State &state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    put_spectrum(space.sys, "A", side, 7);
    put_spectrum(space.sys, "B", side, 8);
    space.time_execute(state, "conv -in1 A -in2 B -out C", {"C"});
    state.counters["per_butterfly"] = ril_bench::per_item(3 * butterflies(side, side));
}
BENCHMARK(BM_conv)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace

// The toolbox's neighbourhood and threshold work: imfilter's median and mean
// at window half sizes 1 and 3 on 2048², imconvolution with a 15 x 15 mask on
// 1024², imedge and imcooccurence on 2048², imfft at 1024², and every
// threshold method on a 2048² histogram. "per_pixel" is the time per pixel.
// Each call also makes its result image; where the allocator hands the freed
// image back to the system, every call pays the first touch of fresh pages
// again, which can outweigh a cheap filter. Running with
// MALLOC_TRIM_THRESHOLD_=4000000000 keeps the pages and shows the work alone.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_data.h"
#include "image/toolbox/im_cooccurrence.h"
#include "image/toolbox/im_filters.h"
#include "image/toolbox/im_fourier.h"
#include "image/core/im_thresholds.h"
#include "image/core/threshold_levels.h"

namespace {

using namespace ril;

im_image *noise_im(uint32_t type, int32_t side)
{
    im_image *im = im_create(static_cast<int32_t>(type), 32, side, side, 0, 0, 0);
    uint32_t state = 1;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            im_put_pixel(im, x, y, type == IM_PACKED ? state : im_bits_of(static_cast<float>(state >> 8) / 65536.0f));
        }
    return im;
}

void per_pixel(benchmark::State &state, double pixels)
{
    state.counters["per_pixel"] = ril_bench::per_item(pixels);
}

void BM_ImFilter(benchmark::State &state)
{
    const int32_t kind = static_cast<int32_t>(state.range(0)), b = static_cast<int32_t>(state.range(1));
    const int32_t side = 2048;
    im_image *im = noise_im(IM_PACKED, side);
    for (auto _ : state) {
        im_image *out = nullptr;
        im_filter(im, kind, b, &out);
        benchmark::DoNotOptimize(out);
        im_free(out);
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImFilter)->ArgNames({"median", "s"})->Args({1, 1})->Args({1, 3})->Args({0, 1})->Args({0, 3})
    ->Unit(benchmark::kMillisecond);

void BM_ImConvolution15(benchmark::State &state)
{
    const int32_t side = 1024;
    im_image *im = noise_im(IM_FLOAT, side);
    im_image *mask = noise_im(IM_FLOAT, 15);
    for (auto _ : state) {
        im_image *out = im_correlate(im, mask, 7, 7);
        benchmark::DoNotOptimize(out);
        im_free(out);
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(mask);
    im_free(im);
}
BENCHMARK(BM_ImConvolution15)->Unit(benchmark::kMillisecond);

void BM_ImEdge(benchmark::State &state)
{
    const int32_t side = 2048;
    im_image *im = noise_im(IM_FLOAT, side);
    for (auto _ : state) {
        im_image *out = im_edges(im, static_cast<edge_operator>(state.range(0)));
        benchmark::DoNotOptimize(out);
        im_free(out);
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImEdge)->Arg(static_cast<int>(edge_operator::g2))->Arg(static_cast<int>(edge_operator::sobel))
    ->Unit(benchmark::kMillisecond);

void BM_ImCooccurrence(benchmark::State &state)
{
    const int32_t side = 2048;
    im_image *im = noise_im(IM_PACKED, side);
    for (auto _ : state) {
        im_image *out = im_cooccurrence(im, 1, 0);
        benchmark::DoNotOptimize(out);
        im_free(out);
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImCooccurrence)->Unit(benchmark::kMillisecond);

void BM_ImFft(benchmark::State &state)
{
    const int32_t side = 1024;
    im_image *im = noise_im(IM_FLOAT, side);
    im_image *copy = nullptr;
    im_convert(im, IM_COMPLEX, 32, &copy);
    for (auto _ : state)
        benchmark::DoNotOptimize(im_fft(copy, 1));
    per_pixel(state, static_cast<double>(side) * side);
    im_free(copy);
    im_free(im);
}
BENCHMARK(BM_ImFft)->Unit(benchmark::kMillisecond);

void BM_ImFindThreshold(benchmark::State &state)
{
    const int32_t side = 2048;
    im_image *im = noise_im(IM_PACKED, side);
    const threshold_method method = static_cast<threshold_method>(state.range(0));
    for (auto _ : state) {
        int64_t h[threshold_levels];
        const int64_t n = im_level_histogram(im, h);
        benchmark::DoNotOptimize(threshold_level(method, h, n, 50));
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImFindThreshold)->DenseRange(static_cast<int>(threshold_method::percent),
                                          static_cast<int>(threshold_method::minerror))
    ->Unit(benchmark::kMillisecond);

}  // namespace

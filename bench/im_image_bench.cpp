// The im image's base costs: pixel reads and writes without a view at depths
// 1, 8 and 32 (and one with a view, the slow path), imconvert of an 8-bit
// image to float and imcopy at 2048², imhistogram at 2048², and 10^6 merges
// of label lists. "per_pixel" is the time per pixel.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <vector>

#include "bench_data.h"
#include "image/core/im_image.h"
#include "image/core/label_lists.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

im_image *noise_im(uint32_t type, int32_t depth, int32_t side)
{
    im_image *im = im_create(static_cast<int32_t>(type), depth, side, side, 0, 0, 0);
    uint32_t state = 1;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            im_put_pixel(im, x, y, state);
        }
    return im;
}

void per_pixel(benchmark::State &state, double pixels)
{
    state.counters["per_pixel"] = ril_bench::per_item(pixels);
}

void BM_ImGetPixel(benchmark::State &state)
{
    const int32_t depth = static_cast<int32_t>(state.range(0)), side = 1024;
    im_image *im = noise_im(IM_PACKED, depth, side);
    im->x_offset = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int32_t y = 0; y < side; y++)
            for (int32_t x = 0; x < side; x++)
                sum += im_get_pixel(im, x, y);
        benchmark::DoNotOptimize(sum);
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImGetPixel)->ArgNames({"depth", "x_offset"})->Args({1, 0})->Args({8, 0})->Args({32, 0})->Args({8, 1});

void BM_ImPutPixel(benchmark::State &state)
{
    const int32_t depth = static_cast<int32_t>(state.range(0)), side = 1024;
    im_image *im = im_create(2, depth, side, side, 0, 0, 0);
    uint32_t value = 12345;
    for (auto _ : state) {
        for (int32_t y = 0; y < side; y++)
            for (int32_t x = 0; x < side; x++)
                im_put_pixel(im, x, y, value += 0x9E3779B9u);
        benchmark::ClobberMemory();
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImPutPixel)->ArgName("depth")->Arg(1)->Arg(8)->Arg(32);

void BM_ImconvertToFloat(benchmark::State &state)
{
    const int32_t side = 2048;
    im_image *im = noise_im(IM_PACKED, 8, side);
    for (auto _ : state) {
        im_image *out = nullptr;
        im_convert(im, IM_FLOAT, 32, &out);
        im_free(out);
    }
    per_pixel(state, static_cast<double>(side) * side);
    im_free(im);
}
BENCHMARK(BM_ImconvertToFloat)->Unit(benchmark::kMillisecond);

// The words through the executor, as a user runs them.
void BM_ImWord(benchmark::State &state, const char *line, const char *output)
{
    bench_space space(bench_space::echo_off);
    const int32_t side = 2048;
    im_register(space.sys, "pic", noise_im(IM_PACKED, 8, side));
    space.time_execute(state, line, {output});
    per_pixel(state, static_cast<double>(side) * side);
}
BENCHMARK_CAPTURE(BM_ImWord, imcopy, "imcopy -src pic -dest out", "out")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImWord, imconvert, "imconvert -src pic -dest out -t 3 -d 32", "out")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImWord, imhistogram, "imhistogram -src pic -fout out -bits 8", "out")
    ->Unit(benchmark::kMillisecond);

// Each new list merged into the one before: every merge retires a list that
// other objects still name.
void BM_LabelMerges(benchmark::State &state)
{
    const int n = 1000000;
    for (auto _ : state) {
        label_lists lists;
        std::vector<label_object *> objects(static_cast<size_t>(n));
        for (int i = 0; i < n; i++)
            objects[static_cast<size_t>(i)] = label_list_new(lists, i, 0, 0);
        for (int i = 1; i < n; i++)
            label_lists_merge(lists, objects[static_cast<size_t>(i)], objects[static_cast<size_t>(i - 1)]);
        benchmark::DoNotOptimize(label_list_of(objects[0]));
    }
    state.counters["per_merge"] = ril_bench::per_item(n);
}
BENCHMARK(BM_LabelMerges)->Unit(benchmark::kMillisecond);

}  // namespace

// Region segmentation and counting-frame features: label_regions on 4096²
// noise, imgfeat with a given threshold and with the automatic one (one
// labelling per grey level) on 1024², and minima segmentation on 2048² and
// on a 4096² plateau. "per_pixel" is the time per pixel visit.
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdint.h>

#include "bench_data.h"
#include "image/analysis/counting_frame.h"
#include "image/analysis/region_labels.h"
#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

image_record *blank_image(int32_t side)
{
    image_record *image = nullptr;
    create_image_record("bench", side, side, IMAGE_GREY, &image);
    return image;
}

image_record *noise_image(int32_t side)
{
    image_record *image = blank_image(side);
    uint32_t state = 1;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            image->rows[y][x] = static_cast<unsigned char>(state >> 24);
        }
    return image;
}

// Dark blobs on a lighter ground with grain: what particle images look like.
image_record *blob_image(int32_t side)
{
    image_record *image = blank_image(side);
    uint32_t state = 7;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            const double wave = sin(x / 9.0) * cos(y / 11.0) + 0.5 * sin((x + y) / 23.0);
            const double grey = 128.0 + 70.0 * wave + static_cast<double>(state >> 27) - 16.0;
            image->rows[y][x] = static_cast<unsigned char>(grey < 0 ? 0 : grey > 255 ? 255 : grey);
        }
    return image;
}

void per_pixel(benchmark::State &state, double visits)
{
    state.counters["per_pixel"] = ril_bench::per_item(visits);
}

void BM_LabelRegions(benchmark::State &state)
{
    constexpr int32_t side = 4096;
    image_record *image = noise_image(side);
    const auto kind = state.range(0) ? region_bookkeeping::boxes : region_bookkeeping::sizes;
    region_labels labels;
    label_regions(*image, 128, kind, labels);  // the tables' memory, reused from run to run
    for (auto _ : state) {
        label_regions(*image, 128, kind, labels);
        benchmark::DoNotOptimize(labels.count);
    }
    state.counters["labels"] = labels.count;
    per_pixel(state, double(side) * side);
    free_image_record(image);
}
BENCHMARK(BM_LabelRegions)->Arg(0)->Arg(1)->ArgName("boxes")->Unit(benchmark::kMillisecond);

void BM_Imgfeat(benchmark::State &state)
{
    constexpr int32_t side = 1024;
    bench_space space(bench_space::echo_off);
    insert_struct(space.sys, "img", USAGE_IMAGE, blob_image(side), free_image_record);
    const int32_t value = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        if (image_features(space.sys, "img", "out", value, 10) != 0)
            state.SkipWithError("imgfeat failed");
        state.PauseTiming();
        space.drop("out");
        state.ResumeTiming();
    }
    per_pixel(state, double(side) * side);
}
BENCHMARK(BM_Imgfeat)->Arg(40)->Arg(-200)->ArgName("val")->Unit(benchmark::kMillisecond);

// A plateau of one grey level: one seed survives the thinning and its flood
// takes every pixel.
image_record *plateau_image(int32_t side)
{
    image_record *image = blank_image(side);
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++)
            image->rows[y][x] = 100;
    return image;
}

void BM_SegmentByMinima(benchmark::State &state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    image_record *image = state.range(1) ? blob_image(side) : plateau_image(side);
    region_labels labels;
    segment_by_minima(*image, labels);
    for (auto _ : state) {
        segment_by_minima(*image, labels);
        benchmark::DoNotOptimize(labels.count);
    }
    state.counters["regions"] = labels.count;
    per_pixel(state, double(side) * side);
    free_image_record(image);
}
BENCHMARK(BM_SegmentByMinima)
    ->Args({2048, 1})
    ->Args({4096, 0})
    ->ArgNames({"side", "blobs"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

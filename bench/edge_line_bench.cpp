// Edge maps, lines and variogram measures: hough on a 1024² edge image with
// about 5% bright pixels, imfractal on 1024² (16 x 16 windows at step 4),
// grad and log on 4096², and negative, edgefr and findtb per pixel.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_data.h"
#include "image/analysis/edge_maps.h"
#include "image/analysis/extreme_points.h"
#include "image/analysis/hough_lines.h"
#include "image/core/im_image.h"
#include "image/analysis/variogram.h"
#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

// The caller owns the image: it either passes it to insert_struct together with free_image_record
// or frees it itself. The fixed start state makes every image of one size identical.
image_record *noise_image(int32_t side)
{
    image_record *image = nullptr;
    create_image_record("bench", side, side, IMAGE_GREY, &image);
    uint32_t state = 1;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            // The top byte of the state is the pixel, covering 0 to 255; the high bits of this
            // generator are its most random ones. The first pixel is 1103527590 >> 24 = 65.
            image->rows[y][x] = static_cast<unsigned char>(state >> 24);
        }
    return image;
}

// Sparse bright noise (about 4%) and a few long lines: an edge map.
image_record *edge_image(int32_t side)
{
    image_record *image = nullptr;
    create_image_record("bench", side, side, IMAGE_GREY, &image);
    uint32_t state = 3;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            // Ten of the 256 possible top bytes, 0 to 9, turn a pixel on.
            image->rows[y][x] = (state >> 24) < 10 ? 255 : 0;
        }
    // Drawn over the noise: a full row, a full column and the main diagonal, at row 341 and column
    // 204 for a side of 1024. One index serves both directions, so the image has to be square.
    for (int32_t k = 0; k < side; k++) {
        image->rows[side / 3][k] = 255;
        image->rows[k][side / 5] = 255;
        image->rows[k][k] = 255;
    }
    return image;
}

// pixels is the number handled by one iteration, not by the whole run.
void per_pixel(benchmark::State &state, double pixels)
{
    state.counters["per_pixel"] = ril_bench::per_item(pixels);
}

void BM_Hough(benchmark::State &state)
{
    constexpr int32_t side = 1024;
    bench_space space(bench_space::echo_off);
    // The image goes in with its release function and is not freed in this benchmark.
    insert_struct(space.sys, "img", USAGE_IMAGE, edge_image(side), free_image_record);
    const hough_request o{"img", "out", nullptr, nullptr, nullptr, 300, 360, 20, 50, 2};
    for (auto _ : state) {
        if (hough_lines(space.sys, o) != 0)
            state.SkipWithError("hough failed");
        // The result is removed with the clock stopped, so each timed call starts without an
        // existing out and the removal is not counted.
        state.PauseTiming();
        space.drop("out");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Hough)->Unit(benchmark::kMillisecond);

void BM_Imfractal(benchmark::State &state)
{
    constexpr int32_t side = 1024;
    bench_space space(bench_space::echo_off);
    im_image *im = im_create(IM_PACKED, 8, side, side, 0, 0, 0);
    uint32_t seed = 5;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            seed = seed * 1103515245u + 12345u;
            // The mask leaves the random byte in the top eight bits, unlike noise_image, which
            // shifts it down to 0 to 255.
            im_put_pixel(im, x, y, seed & 0xff000000u);
        }
    im_register(space.sys, "im", im);
    const window_grid grid{4, 4, 4, 16, 16};
    for (auto _ : state) {
        if (window_fractal_frames(space.sys, "im", "out", nullptr, grid) != 0)
            state.SkipWithError("imfractal failed");
        state.PauseTiming();
        space.drop("out");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Imfractal)->Unit(benchmark::kMillisecond);

// 0 grad (Sobel), 1 log (mask 1), 2 negative.
void BM_EdgeMaps(benchmark::State &state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    bench_space space(bench_space::echo_off);
    insert_struct(space.sys, "img", USAGE_IMAGE, noise_image(side), free_image_record);
    for (auto _ : state) {
        int rc = 0;
        // The second argument, shown as word, picks the operation. All three write to out, so one
        // check of rc and one drop serve them all. Choosing inside the timed loop costs nothing
        // noticeable beside the 16777216 pixels of a 4096 side.
        switch (state.range(1)) {
        case 0: rc = gradient_edges(space.sys, "img", "out", nullptr, "s", 10); break;
        case 1: rc = laplacian_edges(space.sys, "img", "out", 1); break;
        default: rc = negative_image(space.sys, "img", "out"); break;
        }
        if (rc != 0)
            state.SkipWithError("edge map failed");
        state.PauseTiming();
        space.drop("out");
        state.ResumeTiming();
    }
    per_pixel(state, double(side) * side);
}
BENCHMARK(BM_EdgeMaps)
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Args({4096, 2})
    ->ArgNames({"side", "word"})
    ->Unit(benchmark::kMillisecond);

void BM_Edgefr(benchmark::State &state)
{
    constexpr int32_t side = 4096;
    // This image is never entered in a bench_space, so it is freed by hand after the loop.
    image_record *image = noise_image(side);
    for (auto _ : state) {
        float value = 0.0f;
        edge_frequency(*image, 1, &value);
        // Keeps the compiler from treating the computed value as unused.
        benchmark::DoNotOptimize(value);
    }
    per_pixel(state, double(side) * side);
    free_image_record(image);
}
BENCHMARK(BM_Edgefr)->Unit(benchmark::kMillisecond);

// findtb with both kinds; per pixel and window cell.
void BM_Findtb(benchmark::State &state)
{
    constexpr int32_t side = 1024;
    const int32_t radius = static_cast<int32_t>(state.range(0));
    image_record *image = noise_image(side);
    // One object receives the points of every iteration, so its storage outlives the single call.
    extreme_points points;
    for (auto _ : state) {
        find_extreme_points(*image, radius, false, {true, true}, points);
        benchmark::DoNotOptimize(points.x.size());
    }
    // A radius of 3 gives a window of 7 x 7 = 49 cells, so the time is divided by 1024 x 1024 x 49
    // = 51380224. The product is formed in double because larger sides or radii would overflow 32
    // bits.
    const double window = double(2 * radius + 1) * (2 * radius + 1);
    state.counters["per_pixel_cell"] = ril_bench::per_item(double(side) * side * window);
    free_image_record(image);
}
BENCHMARK(BM_Findtb)->Arg(3)->ArgName("size")->Unit(benchmark::kMillisecond);

}  // namespace

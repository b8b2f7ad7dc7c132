// Binary morphology and blob segmentation at realistic sizes: imsegment's
// labelling on 4096² noise, a 3 x 3 dilation on 2048², region filling of a
// spiral outline on 512², and the flood by grey levels on 1024².
// "per_pixel" is the time per pixel.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench_data.h"
#include "image/core/im_image.h"
#include "image/morphology/morphology.h"
#include "image/blobs/segmentation.h"

namespace {

using namespace ril;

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

void BM_SegmentNoise(benchmark::State &state)
{
    const int32_t side = 4096;
    im_image *im = noise_im(IM_BINARY, 1, side);
    blob_records records;
    for (auto _ : state) {
        benchmark::DoNotOptimize(segment_binary(im, records));
        benchmark::ClobberMemory();
    }
    per_pixel(state, double(side) * side);
    im_free(im);
}
BENCHMARK(BM_SegmentNoise)->Unit(benchmark::kMillisecond);

void BM_Dilate3x3(benchmark::State &state)
{
    const int32_t side = 2048;
    im_image *im = noise_im(IM_BINARY, 1, side);
    im_image *b = im_create(1, 1, 3, 3, 0, 0, 0);  // all object
    b->x_offset = b->y_offset = 1;
    const structuring_element e = read_element(b);
    for (auto _ : state) {
        binary_map m = dilate_image(im, e);
        benchmark::DoNotOptimize(m.bits.data());
    }
    per_pixel(state, double(side) * side);
    im_free(b);
    im_free(im);
}
BENCHMARK(BM_Dilate3x3)->Unit(benchmark::kMillisecond);

// A square spiral outline two pixels apart; the seed at its centre fills the
// corridor, about a diameter's worth of rounds times the spiral's turns.
void BM_RegionFillSpiral(benchmark::State &state)
{
    const size_t side = 512;
    binary_map mask;
    mask.width = mask.height = side;
    mask.bits.assign(side * side, 1);
    // Walls every 4 pixels, each ring open at one corner: a long corridor.
    for (size_t r = 0; r < side / 2; r += 4) {
        const size_t lo = r, hi = side - 1 - r;
        for (size_t k = lo; k <= hi; k++) {
            mask.bits[lo * side + k] = 0;
            mask.bits[hi * side + k] = 0;
            mask.bits[k * side + lo] = 0;
            mask.bits[k * side + hi] = 0;
        }
        if (lo + 2 < side)
            mask.bits[(lo + 2) * side + lo] = 1;  // the door to the next ring
    }
    im_image *b = im_create(1, 1, 3, 3, 0, 0, 0);
    b->x_offset = b->y_offset = 1;
    const structuring_element e = read_element(b);
    for (auto _ : state) {
        binary_map x;
        x.width = x.height = side;
        x.bits.assign(side * side, 0);
        x.bits[(side / 2) * side + side / 2] = 1;
        benchmark::DoNotOptimize(grow_inside(x, mask, e));
    }
    per_pixel(state, double(side) * side);
    im_free(b);
}
BENCHMARK(BM_RegionFillSpiral)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FloodSegment(benchmark::State &state)
{
    const int32_t side = 1024;
    im_image *im = noise_im(IM_PACKED, 8, side);
    blob_records records;
    for (auto _ : state) {
        flood_segment(im, records);
        benchmark::DoNotOptimize(records.x.data());
    }
    per_pixel(state, double(side) * side);
    im_free(im);
}
BENCHMARK(BM_FloodSegment)->Unit(benchmark::kMillisecond);

}  // namespace

// The GIF codec and image conversions on a 2048 x 2048 8-bit image; the
// filters on 1024 x 1024 and the byte operations on 4096 x 4096 grey images,
// run as command lines (the output image, made and entered by each run, is
// part of the time). Counter "per_pixel" (time per pixel) is the figure to
// compare with the targets.
//
// An output image is 4096 rows of fresh memory each run; where a page fault
// is expensive (some virtual machines) the faults dominate the byte
// operations. Running with
//   GLIBC_TUNABLES=glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=4294967295
// keeps the heap between iterations and measures the operations themselves.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <vector>

#include <string>

#include "bench_data.h"
#include "image/core/image_entries.h"
#include "kernel/images/gif_codec.h"
#include "kernel/images/image.h"

namespace {

using namespace ril;

constexpr int32_t side = 2048;

// Photo-like (smooth with a little noise) or pure noise, 256 colours.
image_record *make_image(bool noise)
{
    image_record *image;
    create_image_record("bench", side, side, IMAGE_INDEXED, &image);
    create_image_palette(256, &image->palette);
    for (int i = 0; i < 256; i++) {
        image->palette->red[i] = static_cast<unsigned char>(i);
        image->palette->green[i] = static_cast<unsigned char>(255 - i);
        image->palette->blue[i] = static_cast<unsigned char>(i * 7);
    }
    uint32_t state = 1;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            int jitter = static_cast<int>((state >> 16) & 0xFF);
            image->rows[y][x] = static_cast<unsigned char>(noise ? jitter : (x / 16 + y / 16 + jitter / 64));
        }
    return image;
}

void per_pixel(benchmark::State &state, int32_t pixels_side = side)
{
    state.counters["per_pixel"] = ril_bench::per_item(static_cast<double>(pixels_side) * pixels_side);
}

// A photo-like 8-bit grey image: smooth ramps with a little noise.
image_record *make_grey_image(int32_t grey_side)
{
    image_record *image;
    create_image_record("grey", grey_side, grey_side, IMAGE_GREY, &image);
    uint32_t state = 7;
    for (int32_t y = 0; y < grey_side; y++)
        for (int32_t x = 0; x < grey_side; x++) {
            state = state * 1103515245u + 12345u;
            const int jitter = static_cast<int>((state >> 16) & 0x1F);
            image->rows[y][x] = static_cast<unsigned char>((x / 8 + y / 4 + jitter) & 0xFF);
        }
    return image;
}

// Times one command line over the grey image "pic" of the given side.
void time_on_grey(benchmark::State &state, int32_t grey_side, const std::string &line)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    enter_image(space.sys, "pic", make_grey_image(grey_side));
    space.time_execute(state, line, {"out"});
    per_pixel(state, grey_side);
}

// filter on 1024 x 1024: method 0 average, 1 median; the radius.
void BM_Filter(benchmark::State &state)
{
    const char *method = state.range(0) == 0 ? " -avg" : " -med";
    time_on_grey(state, 1024, "filter -in pic -out out -rad " + std::to_string(state.range(1)) + method);
}
BENCHMARK(BM_Filter)->ArgsProduct({{0, 1}, {1, 3}})->ArgNames({"median", "radius"})->Unit(benchmark::kMillisecond);

// The byte operations on 4096 x 4096: 0 threshold by value, 1 by
// correlation, 2 histoeq, 3 photohisto.
void BM_ByteOperation(benchmark::State &state)
{
    static const char *const lines[] = {"threshold -in pic -out out -val 100", "threshold -in pic -out out -corr",
                                        "histoeq -in pic -out out", "photohisto pic -fout out"};
    time_on_grey(state, 4096, lines[state.range(0)]);
}
BENCHMARK(BM_ByteOperation)->DenseRange(0, 3)->ArgName("case")->Unit(benchmark::kMillisecond);

void BM_GifEncode(benchmark::State &state)
{
    image_record *image = make_image(state.range(0) != 0);
    std::vector<unsigned char> bytes;
    for (auto _ : state) {
        bytes.clear();
        benchmark::DoNotOptimize(encode_gif(image, bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    per_pixel(state);
    free_image_record(image);
}
BENCHMARK(BM_GifEncode)->Arg(0)->Arg(1)->ArgName("noise")->Unit(benchmark::kMillisecond);

void BM_GifDecode(benchmark::State &state)
{
    image_record *image = make_image(state.range(0) != 0);
    std::vector<unsigned char> bytes;
    encode_gif(image, bytes);
    free_image_record(image);
    for (auto _ : state) {
        image_record decoded;
        benchmark::DoNotOptimize(decode_gif(bytes.data(), bytes.size(), &decoded));
        image_record *owned = static_cast<image_record *>(malloc(sizeof decoded));
        *owned = decoded;
        free_image_record(owned);
    }
    per_pixel(state);
}
BENCHMARK(BM_GifDecode)->Arg(0)->Arg(1)->ArgName("noise")->Unit(benchmark::kMillisecond);

// Conversions: 0 indexed->grey, 1 indexed->true colour, 2 true colour->grey,
// 3 grey->indexed, 4 grey->true colour.
void BM_ConvertImage(benchmark::State &state)
{
    static const int from_to[5][2] = {{1, 0}, {1, 2}, {2, 0}, {0, 1}, {0, 2}};
    const int from = from_to[state.range(0)][0], to = from_to[state.range(0)][1];
    image_record *indexed = make_image(false);
    image_record *source = indexed;
    if (from != IMAGE_INDEXED) {
        convert_image_record(indexed, from, "source", &source);
        free_image_record(indexed);
    }
    for (auto _ : state) {
        image_record *converted;
        benchmark::DoNotOptimize(convert_image_record(source, to, "target", &converted));
        free_image_record(converted);
    }
    per_pixel(state);
    free_image_record(source);
}
BENCHMARK(BM_ConvertImage)->DenseRange(0, 4)->ArgName("case")->Unit(benchmark::kMillisecond);

}  // namespace

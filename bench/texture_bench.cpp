// The region histogram (grayhst: 255 labellings) on a 1024 x 1024 grey image,
// co-occurrence matrices (comatrix) on 2048 x 2048 and the matrix features on
// a 256 x 256 co-occurrence frame, run as command lines. Counters: per_visit
// for grayhst (time per pixel per level), per_pixel for comatrix.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>

#include "bench_data.h"
#include "image/core/image_entries.h"
#include "kernel/images/image.h"

namespace {

using namespace ril;

// Smooth bands with noise: many small regions at the middle levels.
image_record *make_textured_image(int32_t side)
{
    image_record *image;
    create_image_record("texture", side, side, IMAGE_GREY, &image);
    uint32_t state = 11;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            const int jitter = static_cast<int>((state >> 16) & 0x3F);
            image->rows[y][x] = static_cast<unsigned char>((x / 16 + y / 8 + jitter) & 0xFF);
        }
    return image;
}

void time_on_texture(benchmark::State &state, int32_t side, const std::string &line, double visits,
                     const char *counter)
{
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    enter_image(space.sys, "pic", make_textured_image(side));
    space.time_execute(state, line, {"out"});
    state.counters[counter] = ril_bench::per_item(visits);
}

void BM_Grayhst(benchmark::State &state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    time_on_texture(state, side, "grayhst -in pic -out out", 255.0 * side * side, "per_visit");
}
BENCHMARK(BM_Grayhst)->Arg(1024)->ArgName("side")->Unit(benchmark::kMillisecond);

// dx 1 (horizontal pairs) and dx 3, dy -2.
void BM_Comatrix(benchmark::State &state)
{
    const std::string shift = state.range(0) == 0 ? " -dx 1" : " -dx 3 -dy -2";
    time_on_texture(state, 2048, "comatrix -in pic -out out" + shift, 2048.0 * 2048, "per_pixel");
}
BENCHMARK(BM_Comatrix)->Arg(0)->Arg(1)->ArgName("case")->Unit(benchmark::kMillisecond);

// The features of a 256 x 256 co-occurrence matrix: 0 energy, 1 entropy,
// 2 contrast, 3 idm, 4 correlation.
void BM_TextureFeature(benchmark::State &state)
{
    static const char *const words[] = {"energy", "entropy", "contrast", "idm", "correlation"};
    ril_bench::bench_space space(ril_bench::bench_space::echo_off);
    enter_image(space.sys, "pic", make_textured_image(512));
    space.execute("comatrix -in pic -out C -dx 1");
    space.time_execute(state, std::string(words[state.range(0)]) + " -in C -out out", {"out"});
    state.counters["per_element"] = ril_bench::per_item(256.0 * 256);
}
BENCHMARK(BM_TextureFeature)->DenseRange(0, 4)->ArgName("word")->Unit(benchmark::kMicrosecond);

}  // namespace

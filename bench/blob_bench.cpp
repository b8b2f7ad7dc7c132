// Blob points and features: immarks with every feature group over 10^4
// blobs of 100 pixels (10^6 member pixels), and imtopbottompoints' marking
// and thinning on 1024² with half sizes 3 and 10. "per_member" is the time
// per member pixel; "per_comparison" the time per window comparison made
// (a pixel's scan stops once neither kind can hold).
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_data.h"
#include "image/blobs/blob_points.h"
#include "image/core/im_image.h"
#include "kernel/namespace/frames.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

// Grain over a slow wave: many shallow extremes, as a smoothed photograph has.
float_plane wavy_plane(int32_t side)
{
    float_plane plane;
    plane.width = plane.height = side;
    plane.values.resize(static_cast<size_t>(side) * static_cast<size_t>(side));
    uint32_t state = 11;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            const double wave = sin(x / 13.0) * cos(y / 17.0);
            plane.values[static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)] =
                static_cast<float>(128.0 + 90.0 * wave + static_cast<double>(state >> 28));
        }
    return plane;
}

// The comparisons the marking makes: one scan of each pixel's window in
// its order, a comparison for each kind still possible, stopping when
// neither is.
double comparisons(const float_plane &plane, int64_t s)
{
    double made = 0;
    const int64_t w = plane.width, h = plane.height;
    for (int64_t y = 0; y < h; y++)
        for (int64_t x = 0; x < w; x++) {
            const float v = plane.at(x, y);
            bool top = true, bottom = true;
            for (int64_t k = std::max<int64_t>(y - s, 0); k < std::min(h - 1, y + s) && (top || bottom); k++) {
                if (k == y)
                    continue;
                for (int64_t l = std::max<int64_t>(x - s, 0); l < std::min(w - 1, x + s) && (top || bottom); l++) {
                    if (l == x)
                        continue;
                    const float q = plane.at(l, k);
                    made += static_cast<double>(top) + static_cast<double>(bottom);
                    top = top && v > q;
                    bottom = bottom && v < q;
                }
            }
        }
    return made;
}

void BM_TopBottomPoints(benchmark::State &state)
{
    const float_plane plane = wavy_plane(1024);
    extreme_search search;
    search.half_size = state.range(0);
    size_t kept = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> marks = extreme_marks(plane, search);
        kept = extreme_points(marks, plane.width, search).x.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["points"] = static_cast<double>(kept);
    state.counters["per_comparison"] = ril_bench::per_item(comparisons(plane, search.half_size));
}
BENCHMARK(BM_TopBottomPoints)->Arg(3)->Arg(10)->ArgName("s")->Unit(benchmark::kMillisecond);

// 100 x 100 square blobs of 10 x 10 pixels on a 1000² grey image and its
// binary mask, listed as imsegment lists them.
void BM_Immarks(benchmark::State &state)
{
    constexpr int32_t side = 1000, blob = 10;
    bench_space space(bench_space::echo_off);
    im_image *grey = im_create(IM_PACKED, 8, side, side, 0, 0, 0);
    im_image *bw = im_create(IM_BINARY, 1, side, side, 0, 0, 0);
    uint32_t seed = 5;
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            seed = seed * 1103515245u + 12345u;
            im_put_pixel(grey, x, y, seed);
            const bool edge = x % blob == 0 || y % blob == 0;
            im_put_pixel(bw, x, y, edge ? 0xFFFFFFFFu : 0u);
        }
    im_register(space.sys, "grey", grey);
    im_register(space.sys, "bw", bw);
    std::vector<int32_t> xs, ys;
    create_cldata(space.sys, "blobs");
    for (int32_t by = 0; by < side / blob; by++)
        for (int32_t bx = 0; bx < side / blob; bx++) {
            std::vector<int32_t> members;
            for (int32_t y = by * blob; y < (by + 1) * blob; y++)
                for (int32_t x = bx * blob; x < (bx + 1) * blob; x++) {
                    members.push_back(static_cast<int32_t>(xs.size()));
                    xs.push_back(x);
                    ys.push_back(y);
                }
            ril_bench::insert_class(space.sys, "blobs", "c" + std::to_string(by * (side / blob) + bx), members);
        }
    ril_bench::insert_ints(space.sys, "pixels", "x", xs);
    ril_bench::insert_ints(space.sys, "pixels", "y", ys);
    space.time_execute(state, "immarks -i grey -bwi bw -c blobs -d pixels -dout marks", {"marks"});
    state.counters["per_member"] = ril_bench::per_item(static_cast<double>(xs.size()));
}
BENCHMARK(BM_Immarks)->Unit(benchmark::kMillisecond);

}  // namespace

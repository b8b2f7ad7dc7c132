// Volume grey values and point patterns in space: imhistogram3d (8 bits)
// and imfindthreshold3d "otsu" over a 512 x 512 x 100 volume of random
// 8-bit slices ("per_voxel"), and impointfieldstat3d with K and g over
// 1000 random points in a 100³ box for 10 radii ("per_pair", the time per
// ordered pair visit).
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "image/core/im_image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

constexpr int32_t side = 512, slices = 100;

// Builds a frame `name` of `depth` packed 8-bit slices, entered as name_0, name_1 and so on and
// linked in rising z, the same number each slice gets as its layer. The fixed starting state gives
// every call the same grey values for the same dimensions.
void add_random_volume(bench_space &space, const char *name, int32_t width, int32_t height, int32_t depth)
{
    create_frame_path(space.sys, name, 0);
    uint32_t state = 7;
    for (int32_t z = 0; z < depth; z++) {
        im_image *im = im_create(static_cast<int32_t>(IM_PACKED), 8, width, height, 0, 0, z);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++) {
                state = state * 1103515245u + 12345u;
                // The top byte is taken because the low bits of this generator repeat after short
                // periods; the lowest one merely alternates.
                im->rows[y][x] = static_cast<unsigned char>(state >> 24);
            }
        const std::string slice = std::string(name) + "_" + std::to_string(z);
        im_register(space.sys, slice.c_str(), im);
        link_into_frame(space.sys, name, 0, 0, slice.c_str());
    }
}

// `output` must be the name that `line` gives its result. The volume is built before the timed
// call, and the counter divides by 512 * 512 * 100 = 26214400 voxels.
void time_volume_line(benchmark::State &state, const std::string &line, const char *output)
{
    bench_space space(bench_space::echo_off);
    add_random_volume(space, "vol", side, side, slices);
    space.time_execute(state, line, {output});
    state.counters["per_voxel"] = ril_bench::per_item(static_cast<double>(side) * side * slices);
}

void BM_Histogram3d(benchmark::State &state)
{
    time_volume_line(state, "imhistogram3d -src vol -fout h", "h");
}
BENCHMARK(BM_Histogram3d)->Unit(benchmark::kMillisecond);

void BM_FindThreshold3dOtsu(benchmark::State &state)
{
    time_volume_line(state, "imfindthreshold3d -src vol -m otsu -fout t", "t");
}
BENCHMARK(BM_FindThreshold3dOtsu)->Unit(benchmark::kMillisecond);

void BM_PointFieldStat3d(benchmark::State &state)
{
    const int points = 1000, radii = 10;
    bench_space space(bench_space::echo_off);
    // The box has 100 voxels a side to match the point coordinates, which run from 0 to just under
    // 100.
    add_random_volume(space, "box", 100, 100, 100);
    std::vector<float> x(points), y(points), z(points);
    uint32_t seed = 3;
    for (std::vector<float> *axis : {&x, &y, &z})
        for (float &v : *axis) {
            seed = seed * 1103515245u + 12345u;
            // The shift leaves 24 bits, which a float holds exactly, so dividing by 2^24 gives a
            // value below 1.
            v = static_cast<float>(seed >> 8) / 16777216.0f * 100.0f;
        }
    space.add_floats("pts", "x", x);
    space.add_floats("pts", "y", y);
    space.add_floats("pts", "z", z);
    space.time_execute(state, "impointfieldstat3d -i box -d pts -dout st -pnts 10 -radd 5 -K -g", {"st"});
    // 1000 * 999 * 10 = 9990000 visits; `radii` must agree with -pnts in the command line.
    state.counters["per_pair"] = ril_bench::per_item(static_cast<double>(points) * (points - 1) * radii);
}
BENCHMARK(BM_PointFieldStat3d)->Unit(benchmark::kMillisecond);

}  // namespace

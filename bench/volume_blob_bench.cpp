// Volume blobs: imsegment3d's 6-connected labelling of 512 x 512 binary
// noise (half the voxels foreground) over 50 and 200 planes, alone and as
// the whole word with its records, classes and fields written.
// "per_voxel" is the time per voxel.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "image/core/im_image.h"
#include "image/volumes/volume_blobs.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

constexpr int32_t side = 512;

im_image *noise_slice(uint32_t &state, int32_t layer)
{
    im_image *im = im_create(IM_BINARY, 1, side, side, 0, 0, layer);
    for (int32_t y = 0; y < side; y++)
        for (int32_t x = 0; x < side; x++) {
            state = state * 1103515245u + 12345u;
            im_put_pixel(im, x, y, state);
        }
    return im;
}

// A frame "vol" of `depth` noise slices in `space`.
void noise_volume(bench_space &space, int32_t depth)
{
    create_frame_path(space.sys, "vol", 0);
    uint32_t state = 1;
    for (int32_t z = 0; z < depth; z++) {
        const std::string name = "s" + std::to_string(z);
        im_register(space.sys, name.c_str(), noise_slice(state, z));
        link_into_frame(space.sys, "vol", 0, 0, name.c_str());
    }
}

void per_voxel(benchmark::State &state, double voxels)
{
    state.counters["per_voxel"] = ril_bench::per_item(voxels);
}

void BM_SegmentVolumeNoise(benchmark::State &state)
{
    const int32_t depth = static_cast<int32_t>(state.range(0));
    bench_space space;
    noise_volume(space, depth);
    im_volume volume;
    read_consistent_volume(space.sys, "vol", &volume);
    blob_records records;
    for (auto _ : state) {
        segment_volume(volume, records);
        benchmark::DoNotOptimize(records.x.data());
        benchmark::ClobberMemory();
    }
    state.counters["blobs"] = static_cast<double>(records.starts.size() - 1);
    per_voxel(state, double(side) * side * depth);
}
BENCHMARK(BM_SegmentVolumeNoise)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_Segment3dWord(benchmark::State &state)
{
    const int32_t depth = static_cast<int32_t>(state.range(0));
    bench_space space;
    noise_volume(space, depth);
    space.time_execute(state, "imsegment3d -src vol -cout cc -dout pts", {"cc", "pts"});
    per_voxel(state, double(side) * side * depth);
}
BENCHMARK(BM_Segment3dWord)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

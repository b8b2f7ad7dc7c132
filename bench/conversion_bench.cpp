// Hot paths of the conversions: f2i of 10^6 colour records (the palette
// look-up of every record and pixel), i2f of a 2048 x 2048 indexed image,
// d2m and m2d of 10^6 elements, and int2float of 10^7 values. Each reports
// ns per record, pixel, element or value beside the whole command's time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril;
using ril_bench::bench_space;

constexpr int colour_records = 1000000;
constexpr int image_side = 2048;
constexpr int matrix_side = 1000;

// Five int fields: x, y on a 1000-wide grid, and colours drawn from 250
// distinct ones, so the palette fills without overflowing.
void colour_frame(bench_space &space)
{
    std::vector<int32_t> x(colour_records), y(colour_records), r(colour_records), g(colour_records),
        b(colour_records);
    uint32_t seed = 7;
    for (int i = 0; i < colour_records; i++) {
        seed = seed * 1103515245u + 12345u;
        const int32_t c = static_cast<int32_t>((seed >> 8) % 250) + 1;
        x[static_cast<size_t>(i)] = i % 1000;
        y[static_cast<size_t>(i)] = i / 1000;
        r[static_cast<size_t>(i)] = c * 37 % 256;
        g[static_cast<size_t>(i)] = c;
        b[static_cast<size_t>(i)] = c * 11 % 256;
    }
    ril_bench::insert_ints(space.sys, "P", "x", x);
    ril_bench::insert_ints(space.sys, "P", "y", y);
    ril_bench::insert_ints(space.sys, "P", "r", r);
    ril_bench::insert_ints(space.sys, "P", "g", g);
    ril_bench::insert_ints(space.sys, "P", "b", b);
}

void BM_F2iColourRecords(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    colour_frame(space);
    space.time_execute(state, "f2i -d P -iout IMG", {"IMG"});
    state.counters["ns_per_record"] = ril_bench::per_item(colour_records);
}
BENCHMARK(BM_F2iColourRecords)->Unit(benchmark::kMillisecond);

void BM_I2fIndexedImage(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    image_record *image = nullptr;
    create_image_record("img", image_side, image_side, IMAGE_INDEXED, &image);
    create_image_palette(256, &image->palette);
    for (int i = 0; i < 256; i++) {
        image->palette->red[i] = static_cast<unsigned char>(i);
        image->palette->green[i] = static_cast<unsigned char>(255 - i);
        image->palette->blue[i] = static_cast<unsigned char>(i * 7);
    }
    for (int y = 0; y < image_side; y++) {
        for (int x = 0; x < image_side; x++)
            image->rows[y][x] = static_cast<unsigned char>((x * 31 + y * 17) & 0xff);
    }
    insert_struct(space.sys, "img", USAGE_IMAGE, image, free_image_record);
    space.time_execute(state, "i2f -i img -dout P", {"P"});
    state.counters["ns_per_pixel"] = ril_bench::per_item(double(image_side) * image_side);
}
BENCHMARK(BM_I2fIndexedImage)->Unit(benchmark::kMillisecond);

void BM_D2m(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    std::vector<float> values(static_cast<size_t>(matrix_side) * matrix_side);
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<float>(i % 1009);
    space.add_floats("F", "a", values);
    space.time_execute(state, "d2m -d F -mout M -dim 2 1000 1000", {"M"});
    ril_bench::set_per_value(state, double(values.size()));
}
BENCHMARK(BM_D2m)->Unit(benchmark::kMillisecond);

void BM_M2d(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    std::vector<float> values(static_cast<size_t>(matrix_side) * matrix_side);
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<float>(i % 1009);
    space.add_floats("F", "a", values);
    space.execute("d2m -d F -mout M -dim 2 1000 1000");
    space.time_execute(state, "m2d -dout G -m M", {"G"});
    ril_bench::set_per_value(state, double(values.size()));
}
BENCHMARK(BM_M2d)->Unit(benchmark::kMillisecond);

// Each timed int2float is undone, untimed, by float2int. At 10^7 values the
// new vector is a fresh mapping each time (beyond malloc's reuse limit), so
// its page faults are part of the figure; 10^6 shows the conversion alone.
void BM_Int2float(benchmark::State &state)
{
    bench_space space(bench_space::echo_off);
    const int int_values = static_cast<int>(state.range(0));
    std::vector<int32_t> values(static_cast<size_t>(int_values));
    for (size_t i = 0; i < values.size(); i++)
        values[i] = static_cast<int32_t>(i % 100003) - 50000;
    ril_bench::insert_ints(space.sys, "F", "a", values);
    for (auto _ : state) {
        benchmark::DoNotOptimize(space.execute("int2float -d F"));
        state.PauseTiming();
        space.execute("float2int -d F");
        state.ResumeTiming();
    }
    ril_bench::set_per_value(state, double(int_values));
}
BENCHMARK(BM_Int2float)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace

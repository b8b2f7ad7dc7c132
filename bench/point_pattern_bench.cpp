// Point patterns: impointfieldstat's pass over N = 1000 points and 100
// radii without the third-point statistic z (10^8 pair visits) and over
// N = 200 with it, the 10 nearest neighbours of 10^4 points, and imknn1d's
// width search with 100 axis points over 10^4 samples. Patterns come from a
// generator of their own: the engine's 15-bit one repeats after 16384 points.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <vector>

#include "image/points/densities.h"
#include "image/points/nearest_neighbours.h"
#include "image/points/point_statistics.h"

namespace {

using namespace ril;

// Parallel columns, one element per point at the same index. The benchmarks pass raw pointers into
// these vectors, so the object must outlive the timed loop and must not grow during it.
struct uniform_points {
    std::vector<float> x, y, marks;
    std::vector<int32_t> frame;
};

uniform_points make_points(int64_t n, float side)
{
    uniform_points p;
    uint32_t state = 12345;
    auto next = [&] {
        // The unsigned arithmetic wraps modulo 2^32. The shift drops the low 8 bits, which repeat
        // soonest in such a generator, and leaves 24, which a float holds exactly: the largest
        // result is 16777215 / 16777216, so 1 is never reached.
        state = state * 1103515245u + 12345u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    for (int64_t i = 0; i < n; i++) {
        // Each point takes three draws in the order x, y, mark from one stream; another draw here
        // would change every later point.
        p.x.push_back(next() * side);
        p.y.push_back(next() * side);
        p.marks.push_back(next());
        // Points 0, 10, 20 and so on get 2 and the rest 0: of 10000 points, 1000 and 9000.
        p.frame.push_back(i % 10 == 0 ? 2 : 0);
    }
    return p;
}

void point_statistics_pass(benchmark::State &state, int64_t n, int32_t select)
{
    const uniform_points p = make_points(n, 512);
    point_pattern pattern;
    pattern.x = p.x.data();
    pattern.y = p.y.data();
    pattern.marks = p.marks.data();
    pattern.count = n;
    point_stat_settings s;
    s.select = select;
    s.radii = 100;
    s.radius_step = 1;
    // The window's sides match the 512 over which the points were spread.
    const stat_window window{512, 512, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(point_statistics(pattern, window, s));
    // Seconds per visit of an ordered pair at one radius: 100 * 1000 * 1000 = 10^8 visits per
    // iteration for n = 1000. The 100.0 must follow s.radii.
    state.counters["per_pair"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100.0 *
                                                        static_cast<double>(n) * static_cast<double>(n),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PointStatistics_N1000(benchmark::State &state)
{
    point_statistics_pass(state, 1000, pstat_all & ~pstat_z);
}
BENCHMARK(BM_PointStatistics_N1000)->Unit(benchmark::kMillisecond);

void BM_PointStatisticsWithZ_N200(benchmark::State &state)
{
    point_statistics_pass(state, 200, pstat_all);
}
BENCHMARK(BM_PointStatisticsWithZ_N200)->Unit(benchmark::kMillisecond);

void BM_NearestNeighbours_N10000_k10(benchmark::State &state)
{
    const uniform_points p = make_points(10000, 512);
    for (auto _ : state)
        benchmark::DoNotOptimize(nearest_neighbours(p.x.data(), p.y.data(), p.frame.data(), 10000, 10));
}
BENCHMARK(BM_NearestNeighbours_N10000_k10)->Unit(benchmark::kMillisecond);

void BM_KnnDensity1d_100pins_10000samples(benchmark::State &state)
{
    // The samples span the same range as the axis below.
    const uniform_points p = make_points(10000, 3.1415927f);
    const density_samples s{p.x.data(), p.marks.data(), 10000};
    const std::vector<float> axis = density_axis(0, 3.1415927f, 100);
    for (auto _ : state)
        benchmark::DoNotOptimize(knn_density_1d(s, axis, 4, 50, 1e11f));
}
BENCHMARK(BM_KnnDensity1d_100pins_10000samples)->Unit(benchmark::kMillisecond);

}  // namespace

// Time warping: the alignment rules, the path read back and the diagonal
// deviation of stored paths.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

#include "image/series/time_warp.h"

namespace ril {
namespace {

warp_path align_series(const std::vector<float> &a, const std::vector<float> &b)
{
    warp_points p, q;
    EXPECT_EQ(0, series_points(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                               p, q));
    warp_path path;
    EXPECT_EQ(0, align_points(p, q, path));
    return path;
}

// The cost table cell by cell, column after column, every distance taken
// where it is used: the plain form of dynamic time warping the alignment
// must match exactly, value, rounding and ties included. The moves come
// with it.
struct plain_table {
    std::vector<double> cost;
    std::vector<int32_t> move;
};

double point_distance(const warp_point &u, const warp_point &v)
{
    return sqrt((u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y));
}

plain_table plain_alignment(const warp_points &p, const warp_points &q)
{
    const size_t row = p.size() + 1, columns = q.size() + 1;
    plain_table t{std::vector<double>(row * columns, INFINITY), std::vector<int32_t>(row * columns, warp_start)};
    t.cost[0] = 0;
    for (size_t j = 1; j < row; j++)
        for (size_t k = 1; k < columns; k++) {
            const size_t here = k * row + j;
            const double z = t.cost[here - row - 1], x = t.cost[here - 1], y = t.cost[here - row];
            const double d = point_distance(p[j - 1], q[k - 1]);
            if (x < y && x < z)
                t.cost[here] = d + x, t.move[here] = warp_insert;
            else if (y < x && y < z)
                t.cost[here] = d + y, t.move[here] = warp_delete;
            else
                t.cost[here] = d + z, t.move[here] = warp_step;
        }
    return t;
}

float plain_length(const warp_points &p, const warp_points &q)
{
    return static_cast<float>(plain_alignment(p, q).cost.back());
}

// The moves of the plain table from (n, m) back to (0, 0), in forward order.
std::vector<int32_t> plain_moves(const warp_points &p, const warp_points &q)
{
    const plain_table t = plain_alignment(p, q);
    const size_t row = p.size() + 1;
    std::vector<int32_t> moves;
    size_t j = p.size(), k = q.size();
    while (j > 0 || k > 0) {
        const int32_t code = t.move[k * row + j];
        moves.insert(moves.begin(), code);
        if (code != warp_delete)
            j--;
        if (code != warp_insert)
            k--;
    }
    return moves;
}

// The cheapest of every path from pair (0, 0) to pair (n-1, m-1) by steps,
// inserts and deletes, found by trying them all.
double cheapest_path(const warp_points &p, const warp_points &q, size_t j, size_t k)
{
    const double here = point_distance(p[j], q[k]);
    if (j + 1 == p.size() && k + 1 == q.size())
        return here;
    double best = INFINITY;
    if (j + 1 < p.size() && k + 1 < q.size())
        best = std::min(best, cheapest_path(p, q, j + 1, k + 1));
    if (j + 1 < p.size())
        best = std::min(best, cheapest_path(p, q, j + 1, k));
    if (k + 1 < q.size())
        best = std::min(best, cheapest_path(p, q, j, k + 1));
    return here + best;
}

double written_cost(const warp_points &p, const warp_points &q, const warp_path &path)
{
    double sum = 0;
    for (size_t i = 0; i < path.a.size(); i++)
        sum += point_distance(p[static_cast<size_t>(path.a[i])], q[static_cast<size_t>(path.b[i])]);
    return sum;
}

// len is what the pairs written cost, and no path costs less: on the pair
// where the old rules wrote pairs costing 3.015 and called it 2.306 (numpy's
// dynamic time warping: 2.712, pairs (0,0) (0,1) (1,2) (1,3)), and on 60
// random pairs of short series checked against every path.
TEST(TimeWarp, LenIsTheCostOfTheCheapestPathWritten)
{
    const std::vector<float> a = {0.899f, 1.145f}, b = {-1.324f, -0.795f, 0.647f, -1.992f};
    warp_points p, q;
    ASSERT_EQ(0, series_points(a.data(), 2, b.data(), 4, p, q));
    warp_path path;
    ASSERT_EQ(0, align_points(p, q, path));
    EXPECT_NEAR(2.712445127704214, path.length, 1e-6);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 1}), path.a);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), path.b);

    std::mt19937 rng(60);
    std::uniform_real_distribution<float> normal(-2, 2);
    for (int pair = 0; pair < 60; pair++) {
        std::vector<float> u(2 + rng() % 5), v(2 + rng() % 5);
        for (float &x : u)
            x = normal(rng);
        for (float &x : v)
            x = normal(rng);
        ASSERT_EQ(0, series_points(u.data(), static_cast<int32_t>(u.size()), v.data(), static_cast<int32_t>(v.size()),
                                   p, q));
        ASSERT_EQ(0, align_points(p, q, path));
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        EXPECT_NEAR(cheapest_path(p, q, 0, 0), path.length, 1e-5);
        EXPECT_NEAR(written_cost(p, q, path), path.length, 1e-5);
        EXPECT_EQ(0, path.a.front() + path.b.front());
        EXPECT_EQ(static_cast<int32_t>(u.size() - 1), path.a.back());
        EXPECT_EQ(static_cast<int32_t>(v.size() - 1), path.b.back());
    }
}

TEST(TimeWarp, RandomSeriesCostTheSameAsThePlainTable)
{
    // Few distinct values give many equal sums, so the ties are exercised.
    std::mt19937 rng(3);
    for (int levels : {3, 1000}) {
        std::vector<float> a(23), b(31);
        for (float &v : a)
            v = static_cast<float>(rng() % static_cast<unsigned>(levels));
        for (float &v : b)
            v = static_cast<float>(rng() % static_cast<unsigned>(levels));
        warp_points p, q;
        ASSERT_EQ(0, series_points(a.data(), 23, b.data(), 31, p, q));
        warp_path path;
        ASSERT_EQ(0, align_points(p, q, path));
        EXPECT_EQ(plain_length(p, q), path.length) << levels;
    }
}

void expect_plain_path(const std::vector<float> &a, const std::vector<float> &b)
{
    warp_points p, q;
    ASSERT_EQ(0, series_points(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()), p,
                               q));
    warp_path path;
    ASSERT_EQ(0, align_points(p, q, path));
    EXPECT_EQ(plain_length(p, q), path.length);
    EXPECT_EQ(plain_moves(p, q), path.moves);
}

// Lengths around the rows the table is filled in at once (a few rows, a
// few columns, a leftover of one to three rows) and a longer pair; then many
// short pairs of equal length and two levels, where insert and delete tie
// (the tie goes to the step even when the step costs more).
TEST(TimeWarp, RandomSeriesTakeThePathOfThePlainTable)
{
    std::mt19937 rng(7);
    auto series = [&](int32_t n, int levels) {
        std::vector<float> v(static_cast<size_t>(n));
        for (float &x : v)
            x = static_cast<float>(rng() % static_cast<unsigned>(levels));
        return v;
    };
    const int32_t sizes[][2] = {{2, 2}, {2, 9}, {9, 2}, {3, 4}, {4, 3}, {5, 5}, {6, 11}, {13, 7}, {40, 38}, {97, 130}};
    for (int levels : {2, 3, 1000})
        for (const auto &size : sizes) {
            std::vector<float> a = series(size[0], levels), b = series(size[1], levels);
            a[0] = 0, b[0] = 1;  // never constant together
            SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << ", " << levels << " levels");
            expect_plain_path(a, b);
        }
    for (int pair = 0; pair < 400; pair++) {
        const int32_t n = 3 + static_cast<int32_t>(rng() % 7);
        std::vector<float> a = series(n, 2), b = series(n, 2);
        a[0] = 0, b[0] = 1;
        SCOPED_TRACE(testing::Message() << "pair " << pair << " of length " << n);
        expect_plain_path(a, b);
    }
}

// The path starts with the step to the pair (0, 0). At the last pair (1, 2)
// a delete from (1, 1) and a step from (0, 1) cost alike: the tie goes to
// the step.
TEST(TimeWarp, AlignsTheTwoPointSeriesAgainstTheThreePointOne)
{
    const warp_path path = align_series({0, 1}, {0, 0.5f, 1});
    EXPECT_EQ((std::vector<int32_t>{1, 3, 1}), path.moves);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), path.a);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), path.b);
    EXPECT_EQ(2, path.steps);
    EXPECT_EQ(0, path.inserts);
    EXPECT_EQ(1, path.deletes);
    EXPECT_NEAR(0.70710678, path.length, 1e-6);
}

TEST(TimeWarp, ASeriesAgainstItselfStepsAlongTheDiagonal)
{
    const std::vector<float> a = {3, 1, 4, 1, 5, 9, 2, 6};
    const warp_path path = align_series(a, a);
    ASSERT_EQ(a.size(), path.moves.size());
    EXPECT_EQ(8, path.steps);
    EXPECT_EQ(0, path.inserts + path.deletes);
    EXPECT_EQ(0.0f, path.length);
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(static_cast<int32_t>(i), path.a[i]);
        EXPECT_EQ(static_cast<int32_t>(i), path.b[i]);
    }
}

// One point against three: every pair is written and counted, the path
// runs along the point's row (a single distance there would make it 4).
TEST(TimeWarp, OnePointPairsWithEveryPointOfTheOther)
{
    const float x[] = {0};
    const float y[] = {0};
    warp_points p;
    curve_points(x, y, 1, p);
    const warp_points q = {{0, 3}, {0, 4}, {0, 0}};
    warp_path path;
    ASSERT_EQ(0, align_points(p, q, path));
    EXPECT_NEAR(7.0, path.length, 1e-6);
    EXPECT_EQ((std::vector<int32_t>{1, 3, 3}), path.moves);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0}), path.a);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), path.b);
}

TEST(TimeWarp, RefusesShortOrConstantSeries)
{
    warp_points p, q;
    const float one[] = {1};
    const float two[] = {1, 2};
    const float flat[] = {4, 4, 4};
    EXPECT_EQ(ERR_BAD_PARAMETERS, series_points(one, 1, two, 2, p, q));
    EXPECT_EQ(ERR_BAD_PARAMETERS, series_points(two, 2, one, 1, p, q));
    EXPECT_EQ(ERR_BAD_PARAMETERS, series_points(flat, 3, flat, 2, p, q));
    // One series constant is fine while both together are not.
    EXPECT_EQ(0, series_points(flat, 3, two, 2, p, q));
}

TEST(TimeWarp, PointsStandAtTheirTimeAndScaledValue)
{
    warp_points p, q;
    const float a[] = {0, 2, 4};
    const float b[] = {1, 3};
    ASSERT_EQ(0, series_points(a, 3, b, 2, p, q));
    ASSERT_EQ(3u, p.size());
    ASSERT_EQ(2u, q.size());
    EXPECT_DOUBLE_EQ(1.0, p[2].x);
    EXPECT_DOUBLE_EQ(1.0, p[2].y);
    EXPECT_DOUBLE_EQ(1.0, q[1].x);
    EXPECT_DOUBLE_EQ(0.25, q[0].y);
    EXPECT_DOUBLE_EQ(0.75, q[1].y);
}

TEST(TimeWarp, DiagonalDeviationOfASelfAlignmentIsZero)
{
    const int32_t idx[] = {0, 1, 2, 3, 4};
    std::vector<float> samples(11, -1.0f);
    diagonal_deviation(idx, idx, 5, 5, 5, 11, samples.data());
    for (float s : samples)
        EXPECT_NEAR(0.0, s, 1e-6);
}

TEST(TimeWarp, DiagonalDeviationInterpolatesAndHoldsPastTheLastPair)
{
    // Path of (0,1) against (0,0.5,1): pairs (0,0), (0,1), (1,2).
    const int32_t a[] = {0, 0, 1};
    const int32_t b[] = {0, 1, 2};
    std::vector<float> samples(3);
    diagonal_deviation(a, b, 3, 2, 3, 3, samples.data());
    // p/q of the pairs: (0,0), (0.35355,0.35355), (1.41421,0).
    EXPECT_NEAR(0.0, samples[0], 1e-6);
    // c = 0.70711 lies between pairs 1 and 2.
    EXPECT_NEAR(0.35355339 * (1.41421356 - 0.70710678) / (1.41421356 - 0.35355339), samples[1], 1e-5);
    EXPECT_NEAR(0.0, samples[2], 1e-5);

    // A path that stops short of the diagonal's end holds its last q.
    const int32_t a2[] = {0, 1};
    const int32_t b2[] = {0, 2};
    diagonal_deviation(a2, b2, 2, 3, 3, 3, samples.data());
    const double q_last = 0.70710678 * (1.0 - 0.5);
    EXPECT_NEAR(q_last, samples[2], 1e-5);

    // Consecutive pairs at one p: the later pair's q.
    const int32_t a3[] = {0, 1, 0, 2};
    const int32_t b3[] = {0, 0, 1, 2};
    std::vector<float> at(2);
    diagonal_deviation(a3, b3, 4, 3, 3, 2, at.data());
    EXPECT_NEAR(0.0, at[0], 1e-6);
    EXPECT_NEAR(0.0, at[1], 1e-5);
}

}  // namespace
}  // namespace ril

// The sweep engine alone: known diagrams, degenerate site sets and a check
// of a random diagram against the empty-circle property.
#include "image/tessellation/voronoi_sweep.h"

#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace ril {
namespace {

std::vector<voronoi_site> sites_of(const std::vector<std::pair<float, float>> &points)
{
    std::vector<voronoi_site> sites;
    for (size_t i = 0; i < points.size(); ++i)
        sites.push_back({points[i].first, points[i].second, static_cast<int32_t>(i)});
    return sites;
}

voronoi_result sweep(std::vector<voronoi_site> sites, voronoi_output output)
{
    sort_sites_for_sweep(sites);
    voronoi_result result;
    EXPECT_EQ(0, run_voronoi_sweep(sites, bounds_of_sorted_sites(sites), output, result));
    return result;
}

// Undirected pairs with their multiplicity.
std::multiset<std::pair<int32_t, int32_t>> pairs_of(const voronoi_result &r)
{
    std::multiset<std::pair<int32_t, int32_t>> pairs;
    for (size_t i = 0; i < r.v1.size(); ++i)
        pairs.insert({std::min(r.v1[i], r.v2[i]), std::max(r.v1[i], r.v2[i])});
    return pairs;
}

TEST(VoronoiSweep, ThreeSitesGiveOneVertexAndOneTriangle)
{
    auto sites = sites_of({{0, 0}, {2, 0}, {1, 2}});
    voronoi_result edges = sweep(sites, voronoi_output::voronoi_edges);
    ASSERT_EQ(1u, edges.x.size());
    EXPECT_FLOAT_EQ(1.0f, edges.x[0]);
    EXPECT_FLOAT_EQ(0.75f, edges.y[0]);
    EXPECT_TRUE(edges.v1.empty());  // every edge reaches infinity
    EXPECT_TRUE(edges.v2.empty());

    voronoi_result triangles = sweep(sites, voronoi_output::triangle_edges);
    std::multiset<std::pair<int32_t, int32_t>> expected{{0, 1}, {0, 2}, {1, 2}};
    EXPECT_EQ(expected, pairs_of(triangles));
    EXPECT_TRUE(triangles.x.empty());
}

TEST(VoronoiSweep, SquareCornersGiveTwoTrianglesSharingAnEdge)
{
    voronoi_result r = sweep(sites_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), voronoi_output::triangle_edges);
    ASSERT_EQ(6u, r.v1.size());
    auto pairs = pairs_of(r);
    std::set<std::pair<int32_t, int32_t>> distinct(pairs.begin(), pairs.end());
    int twice = 0;
    for (const auto &p : distinct) {
        EXPECT_LE(pairs.count(p), 2u);
        twice += pairs.count(p) == 2 ? 1 : 0;
    }
    EXPECT_EQ(1, twice);
    EXPECT_EQ(5u, distinct.size());
}

// The square's two circle events share one key (ystar and vertex x): the
// newer one comes first, which decides the diagonal. Taking the older first
// would give the diagonal 1-2 and the Voronoi edge (0, 1).
TEST(VoronoiSweep, EventsOfOneKeyComeNewestFirst)
{
    auto square = sites_of({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    voronoi_result triangles = sweep(square, voronoi_output::triangle_edges);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 3, 2, 2, 3}), triangles.v1);
    EXPECT_EQ((std::vector<int32_t>{3, 1, 1, 3, 0, 0}), triangles.v2);

    voronoi_result edges = sweep(square, voronoi_output::voronoi_edges);
    EXPECT_EQ((std::vector<int32_t>{1}), edges.v1);  // two vertices at the centre, joined
    EXPECT_EQ((std::vector<int32_t>{0}), edges.v2);
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f}), edges.x);
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f}), edges.y);
}

TEST(VoronoiSweep, DegenerateSiteSetsRecordNothing)
{
    const std::vector<std::vector<std::pair<float, float>>> cases = {
        {},                                   // no site
        {{3, 4}},                             // one site
        {{0, 5}, {1, 5}, {2, 5}, {7, 5}},     // one horizontal line
        {{2, 2}, {2, 2}, {2, 2}},             // one place, three times
    };
    for (const auto &points : cases) {
        for (voronoi_output output : {voronoi_output::voronoi_edges, voronoi_output::triangle_edges}) {
            voronoi_result r = sweep(sites_of(points), output);
            EXPECT_TRUE(r.v1.empty() && r.v2.empty() && r.x.empty() && r.y.empty()) << points.size() << " sites";
        }
    }
}

TEST(VoronoiSweep, PlottingModeRecordsNothing)
{
    voronoi_result r = sweep(sites_of({{0, 0}, {2, 0}, {1, 2}, {3, 3}, {0, 4}}), voronoi_output::nothing);
    EXPECT_TRUE(r.v1.empty() && r.x.empty());
}

TEST(VoronoiSweep, CoincidentSitesKeepTheFirstInSweepOrder)
{
    // Sites 1 and 3 stand on one place; 3 takes no part.
    auto sites = sites_of({{0, 0}, {4, 1}, {1, 3}, {4, 1}, {3, 4}});
    sort_sites_for_sweep(sites);
    ASSERT_EQ(4u, sites.size());
    voronoi_result r = sweep(sites_of({{0, 0}, {4, 1}, {1, 3}, {4, 1}, {3, 4}}), voronoi_output::triangle_edges);
    EXPECT_EQ(6u, r.v1.size());  // two triangles over four sites
    for (size_t i = 0; i < r.v1.size(); ++i) {
        EXPECT_NE(3, r.v1[i]);
        EXPECT_NE(3, r.v2[i]);
    }
}

TEST(VoronoiSweep, SweepOrderIsAscendingYThenX)
{
    EXPECT_TRUE(sites_in_sweep_order(sites_of({{0, 0}, {1, 0}, {-5, 1}})));
    EXPECT_FALSE(sites_in_sweep_order(sites_of({{1, 0}, {0, 0}})));
    EXPECT_FALSE(sites_in_sweep_order(sites_of({{0, 1}, {0, 0}})));
    EXPECT_TRUE(sites_in_sweep_order({}));
}

// Every Delaunay triangle of random sites has no other site inside its
// circumcircle, and a triangulation of n points in general position with h
// hull points has 2n - 2 - h triangles.
TEST(VoronoiSweep, RandomTrianglesHaveEmptyCircumcircles)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> coordinate(0.0f, 1000.0f);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 300; ++i)
        points.push_back({coordinate(generator), coordinate(generator)});
    voronoi_result r = sweep(sites_of(points), voronoi_output::triangle_edges);
    ASSERT_EQ(0u, r.v1.size() % 3);
    size_t triangles = r.v1.size() / 3;
    EXPECT_GT(triangles, 500u);
    EXPECT_LT(triangles, 2u * points.size());
    for (size_t t = 0; t < triangles; ++t) {
        int32_t a = r.v1[3 * t], b = r.v2[3 * t], c = r.v2[3 * t + 1];
        double ax = points[static_cast<size_t>(a)].first, ay = points[static_cast<size_t>(a)].second;
        double bx = points[static_cast<size_t>(b)].first, by = points[static_cast<size_t>(b)].second;
        double cx = points[static_cast<size_t>(c)].first, cy = points[static_cast<size_t>(c)].second;
        double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
        ASSERT_NE(0.0, d);
        double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
        double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
        double radius = hypot(ax - ux, ay - uy);
        for (const auto &p : points)
            EXPECT_GE(hypot(p.first - ux, p.second - uy), radius * (1 - 1e-4)) << "triangle " << t;
    }
}

// Voronoi edges join vertices that exist, and each vertex is shared by three
// edges unless some reach infinity.
TEST(VoronoiSweep, RandomVoronoiEdgesJoinKnownVertices)
{
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 200; ++i)
        points.push_back({coordinate(generator), coordinate(generator)});
    voronoi_result r = sweep(sites_of(points), voronoi_output::voronoi_edges);
    ASSERT_FALSE(r.x.empty());
    std::vector<int> degree(r.x.size(), 0);
    for (size_t i = 0; i < r.v1.size(); ++i) {
        ASSERT_GE(r.v1[i], 0);
        ASSERT_LT(static_cast<size_t>(r.v1[i]), r.x.size());
        ASSERT_LT(static_cast<size_t>(r.v2[i]), r.x.size());
        ++degree[static_cast<size_t>(r.v1[i])];
        ++degree[static_cast<size_t>(r.v2[i])];
    }
    size_t full = static_cast<size_t>(std::count(degree.begin(), degree.end(), 3));
    EXPECT_GT(full, r.x.size() * 8 / 10);
    EXPECT_EQ(0, std::count_if(degree.begin(), degree.end(), [](int d) { return d > 3; }));
}

}  // namespace
}  // namespace ril

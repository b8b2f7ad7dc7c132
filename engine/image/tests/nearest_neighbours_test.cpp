// imnearestneighbour: ranks, axial angles, the exclusion of frame-2 points,
// the running families and the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "image/image_modules.h"
#include "image/points/nearest_neighbours.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using names = std::vector<std::string>;
// Angles are in radians, and pi is what a neighbour straight to the left gives.
constexpr float pi_f = 3.14159265f;

// Each test writes a point pattern into the frame "pts", runs the command on it and reads the
// output frame's fields, one field per family and rank.
class NearestNeighbours : public FieldHost {
protected:
    NearestNeighbours() : FieldHost(toolbox_commands, 0) {}

    // The three vectors are parallel: entry i of x, y and frame belongs to point i. A frame value
    // of 2 keeps a point from being ranked as an ordinary neighbour.
    void pattern(const std::vector<float> &x, const std::vector<float> &y, const std::vector<int32_t> &frame)
    {
        add_floats("pts", "x", x);
        add_floats("pts", "y", y);
        add_ints("pts", "frame", frame);
    }
};

// Points at x = 0, 1 and 3 on one line.
TEST_F(NearestNeighbours, ThreePointsOnALine)
{
    pattern({0, 1, 3}, {0, 0, 0}, {0, 0, 0});
    // With no family named, all seven are written, each with ranks 1 and 2.
    ASSERT_EQ(0, run("imnearestneighbour -d pts -dout nn -k 2"));
    EXPECT_EQ((names{"index1", "index2", "angle1", "angle2", "cumangle1", "cumangle2", "contangle1", "contangle2",
                     "dist1", "dist2", "cumdist1", "cumdist2", "contdist1", "contdist2"}),
              members_of("nn"));
    // Entry i is the neighbour of point i. Point 1 sits 1 away from point 0 and 2 away from point
    // 2, so its first neighbour is 0 and its second is 2.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), ints_at("nn.index1"));
    EXPECT_EQ((std::vector<int32_t>{2, 2, 0}), ints_at("nn.index2"));
    EXPECT_EQ((std::vector<float>{1, 1, 2}), floats_at("nn.dist1"));
    EXPECT_EQ((std::vector<float>{3, 2, 3}), floats_at("nn.dist2"));
    const std::vector<float> angle1 = floats_at("nn.angle1");
    EXPECT_EQ(0.0f, angle1[0]);
    EXPECT_NEAR(pi_f, angle1[1], 1e-6);  // toward the left
    // Point 0 has neighbours at distances 1 and 3, and the running sum over both ranks is 4.
    EXPECT_EQ(4.0f, floats_at("nn.cumdist2")[0]);
    // The chain from point 2 steps to 1, then to 0: 2 + 1.
    EXPECT_EQ(3.0f, floats_at("nn.contdist2")[2]);
}

TEST_F(NearestNeighbours, ChainTurnsToTheSecondNeighbourInsteadOfBack)
{
    pattern({0, 1, 3}, {0, 0, 0}, {0, 0, 0});
    // The chain adds the first-rank distance of each point it visits, not the length of the step
    // taken: 1 + 1 + 2 = 4, although the step from 1 to 2 is itself 2 long.
    ASSERT_EQ(0, run("imnearestneighbour -d pts -dout nn -k 3 -contdist"));
    // 0 -> 1; 1's nearest is 0 again, so on to 2: dist1 of 0, 1 and 2.
    EXPECT_EQ(4.0f, floats_at("nn.contdist3")[0]);
    EXPECT_EQ((names{"index1", "index2", "index3", "dist1", "dist2", "dist3", "contdist1", "contdist2", "contdist3"}),
              members_of("nn"));
}

TEST_F(NearestNeighbours, ExcludedAndMissingRanksComeLast)
{
    // Point 3 (frame 2) lies next to everyone, point 4 has a NaN x.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Point 3 is sqrt(17), about 4.12, from points 0 and 2. Without the exclusion it would be
    // second for point 0, ahead of point 2 at distance 8. Point 1 has frame 1 and still counts as
    // a neighbour.
    pattern({0, 4, 8, 4, nan}, {0, 0, 0, 1, 0}, {0, 1, 0, 2, 0});
    ASSERT_EQ(0, run("imnearestneighbour -d pts -dout nn -k 6 -index -dist"));
    const std::vector<int32_t> i1 = ints_at("nn.index1"), i2 = ints_at("nn.index2");
    // Only the three ordinary points are checked as centres; the excluded point and the NaN point
    // have no such promise here.
    for (size_t c = 0; c < 3; c++) {
        EXPECT_NE(3, i1[c]) << c;
        EXPECT_NE(3, i2[c]) << c;
        EXPECT_NE(4, i1[c]) << c;
        EXPECT_NE(4, i2[c]) << c;
    }
    // Point 1 is 4 away from both 0 and 2, and the tie goes to the lower index.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 1}), std::vector<int32_t>(i1.begin(), i1.begin() + 3));
    // Ranks 3..5 of point 0: the excluded points and itself; rank 6, past
    // the five points, names the centre.
    for (int r = 3; r <= 6; r++)
        EXPECT_EQ(excluded_distance, floats_at(("nn.dist" + std::to_string(r)).c_str())[0]) << r;
    // Six ranks are asked for but only five points exist, so the last rank has no candidate left
    // and each centre is named as its own neighbour.
    EXPECT_EQ(0, ints_at("nn.index6")[0]);
    EXPECT_EQ(4, ints_at("nn.index6")[4]);
}

TEST_F(NearestNeighbours, DerivedFamiliesBringTheirSources)
{
    pattern({0, 1, 3}, {0, 0, 0}, {0, 0, 0});
    // The derived families need the first-rank index and their own base values, which are written
    // too. -angle is a base family and brings no index. Without -k there is one rank.
    struct kase {
        const char *flags;
        names fields;
    } cases[] = {
        {"-cumdist", {"index1", "dist1", "cumdist1"}},
        {"-contangle", {"index1", "angle1", "contangle1"}},
        {"-angle", {"angle1"}},
    };
    int n = 0;
    for (const kase &k : cases) {
        // Each case gets its own output name, so fields from one run cannot appear in the next
        // list.
        const std::string out = "nn" + std::to_string(n++);
        const std::string line = "imnearestneighbour -d pts -dout " + out + " " + k.flags;
        ASSERT_EQ(0, run(line.c_str())) << k.flags;
        EXPECT_EQ(k.fields, members_of(out.c_str())) << k.flags;
    }
}

TEST_F(NearestNeighbours, RunningFamiliesEqualTheirSumsRankByRank)
{
    // Every cum and cont field against the sums written out for its rank
    // alone (bit for bit: the same additions in the same order), on scattered
    // points with ranks beyond the points.
    std::vector<float> x, y;
    uint32_t state = 7;
    // The comma first updates the state and then returns ten of its bits as a whole number from 0
    // to 1023. x is drawn before y in separate statements, which fixes the order.
    auto next = [&] { return state = state * 1103515245u + 12345u, static_cast<float>((state >> 16) & 0x3FF); };
    for (int i = 0; i < 30; i++) {
        x.push_back(next());
        y.push_back(next());
    }
    pattern(x, y, std::vector<int32_t>(30, 0));
    // 40 ranks for 30 points, so the last ranks have no point left and the sums also run over
    // their fill values.
    const int32_t k = 40;
    ASSERT_EQ(0, run("imnearestneighbour -d pts -dout nn -k 40"));
    // The expected sums start from the same table function the command's results are compared
    // with, so this test is about the summing and not about the ranking.
    const neighbour_table t = nearest_neighbours(x.data(), y.data(), std::vector<int32_t>(30, 0).data(), 30, k);
    for (int32_t r = 1; r <= k; r++) {
        const std::string rank = std::to_string(r);
        const std::vector<float> cumangle = floats_at(("nn.cumangle" + rank).c_str()),
                                 contangle = floats_at(("nn.contangle" + rank).c_str()),
                                 cumdist = floats_at(("nn.cumdist" + rank).c_str()),
                                 contdist = floats_at(("nn.contdist" + rank).c_str());
        for (int32_t c = 0; c < 30; c++) {
            float angles = 0, dists = 0, chain_angles = 0, chain_dists = 0;
            // The sums start again from rank 1 for each r. Float addition depends on its order, so
            // adding from the first rank upwards is what makes exact equality a fair demand.
            for (int32_t s = 1; s <= r; s++) {
                angles += t.angle[t.at(c, s)];
                dists += t.dist[t.at(c, s)];
            }
            // The chain contributes the first-rank values of the points it passes through, r of
            // them for rank r.
            for (int32_t p : neighbour_chain(t, c, r)) {
                chain_angles += t.angle[t.at(p, 1)];
                chain_dists += t.dist[t.at(p, 1)];
            }
            const size_t i = static_cast<size_t>(c);
            // Angles are divided by the rank and so are means, while the distances below stay
            // plain sums.
            ASSERT_EQ(angles / static_cast<float>(r), cumangle[i]) << c << ", rank " << r;
            ASSERT_EQ(chain_angles / static_cast<float>(r), contangle[i]) << c << ", rank " << r;
            ASSERT_EQ(dists, cumdist[i]) << c << ", rank " << r;
            ASSERT_EQ(chain_dists, contdist[i]) << c << ", rank " << r;
        }
    }
}

TEST_F(NearestNeighbours, ManyRanksCostRanksNotTheirSquare)
{
    // 20000 ranks of three points: the chain sums once walked the chain anew
    // for every rank (6 * 10^8 steps). Processor time, so a busy machine
    // does not make the sums look slow.
    pattern({0, 1, 3}, {0, 0, 0}, {0, 0, 0});
    const std::clock_t start = std::clock();
    // Walking anew for each rank costs 1 + 2 + ... + 20000, about 2 * 10^8 steps per point;
    // carrying the sum on from rank to rank costs 20000.
    ASSERT_EQ(0, run("imnearestneighbour -d pts -dout nn -k 20000 -contdist -cumdist"));
    // The limit is wide on purpose: it is meant to tell linear growth from quadratic, not to
    // measure speed.
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 10.0);
    EXPECT_EQ(3u, floats_at("nn.contdist20000").size());
}

TEST_F(NearestNeighbours, UnequalFieldsAreRefusedBeforeTheOutputIsMade)
{
    pattern({0, 1, 3}, {0, 0, 0}, {0, 0, 0});
    void *data = nullptr;
    // Only the length matters, two entries against three in x and y. The refusal comes from
    // comparing the lengths, so the values are left unset.
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 2, &data));
    ASSERT_EQ(0, replace_field_data(sys(), "pts.frame", TYPE_INT, 2, data));
    EXPECT_EQ(-203, run("imnearestneighbour -d pts -dout nn"));
    int type = 0, usage = 0, count = 0;
    void *out = nullptr;
    // A nonzero answer means that there is no entry "nn": the refusal came before the output was
    // made.
    EXPECT_NE(0, get_entry_data(sys(), "nn", &type, &usage, &count, &out));
    // Leaving out -d gives the not-found code, while leaving out -dout is reported as a bad
    // parameter.
    EXPECT_EQ(-104, run("imnearestneighbour -dout nn"));
    EXPECT_EQ(-3, run("imnearestneighbour -d pts"));
}

TEST_F(NearestNeighbours, CountsBelowOneAreRefusedBeforeTheOutputIsMade)
{
    pattern({0, 1, 3}, {0, 0, 0}, {0, 0, 0});
    // The last value is the smallest 32-bit integer, which cannot be negated, so it tests the
    // range check at its very end.
    for (const char *k : {"-1", "0", "-2147483648"}) {
        EXPECT_EQ(-3, run((std::string("imnearestneighbour -d pts -dout nn -k ") + k).c_str())) << k;
        EXPECT_FALSE(exists("nn")) << k;
    }
}

}  // namespace
}  // namespace ril

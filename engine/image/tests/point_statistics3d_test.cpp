// impointfieldstat3d and the third axis of the statistics pass: the volume
// window, the weights and distances in space, the plane angle of the
// triplet mask, and the refusals made before anything is written.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "image/points/point_statistics.h"
#include "image/tests/im_fixture.h"
#include "image/tests/volume_slices.h"

namespace ril {
namespace {

constexpr float pi_f = 3.14159265f;

// Three points, one pair stacked in z: (0, 0, 0), (0, 0, 4) and (2, 0, 0)
// in a 10 x 10 x 8 box. The stacked pair has the plane angle 0 and the
// distance 4 in space, so the mask between them (a rectangle from 1 to 3
// along x) holds the third point's stored (2, 0); no other pair's mask
// holds a point.
TEST(PointStatistics3d, TripletMaskUsesTheDistanceInSpaceAndThePlaneAngle)
{
    const std::vector<float> x = {0, 0, 2}, y = {0, 0, 0}, z = {0, 4, 0};
    point_pattern p;
    p.x = x.data();
    p.y = y.data();
    p.z = z.data();
    p.count = 3;
    point_stat_settings s;
    s.select = pstat_z | pstat_g;
    s.radii = 5;
    const point_stat_curves c = point_statistics(p, stat_window{10, 10, 8}, s);
    const float lambda = 3.0f / 800;
    const float b = 0.15f / std::sqrt(lambda);
    EXPECT_FLOAT_EQ(lambda, c.lambda);
    // Weights 1/((W - |dx|)(H - |dy|)(D - |dz|)) of the two ordered pairs at r = d = 4.
    const float want = (2.0f / 400) * (3 / (4 * b)) / (2 * pi_f * 4);
    EXPECT_NEAR(want, c.z[4], want * 1e-4);
}

TEST(PointStatistics3d, FixedPointDistanceIsInSpace)
{
    const std::vector<float> x = {0, 0}, y = {0, 0}, z = {0, 2};
    point_pattern p;
    p.x = x.data();
    p.y = y.data();
    p.z = z.data();
    p.count = 2;
    point_stat_settings s;
    s.select = pstat_Lx;
    s.radii = 4;
    const stat_window box{10, 10, 4};
    // Lx = sqrt(n_r * W*H*D / (N * pi)): both points within 3 of (0, 0, 0),
    // one within 3 of (0, 0, 4.5), none of (0, 0, 6).
    const struct {
        float pz;
        float n_at_3;
    } cases[] = {{0, 2}, {4.5f, 1}, {6, 0}};
    for (const auto &k : cases) {
        s.pz = k.pz;
        const point_stat_curves c = point_statistics(p, box, s);
        EXPECT_NEAR(std::sqrt(k.n_at_3 * 400 / (2 * pi_f)), c.Lx[3], 1e-4) << k.pz;
    }
}

class PointFieldStat3d : public ImHost {
protected:
    // A 10 x 10 x 4 volume given with its slices out of layer order.
    void SetUp() override
    {
        ImHost::SetUp();
        add_volume(sys(), "box", {{3, filled_rows(10, 10, 0)}, {1, filled_rows(10, 10, 0)},
                                  {0, filled_rows(10, 10, 0)}, {2, filled_rows(10, 10, 0)}});
        add_floats("pts", "x", {0, 0});
        add_floats("pts", "y", {0, 0});
        add_floats("pts", "z", {0, 2});
    }
};

TEST_F(PointFieldStat3d, TwoStackedPointsGiveTheWorkedValues)
{
    ASSERT_EQ(0, run("impointfieldstat3d -i box -d pts -dout st -fout lam -pnts 4 -K -L -ref"));
    EXPECT_EQ((std::vector<std::string>{"K", "ref_K", "L", "ref_L"}), members_of("st"));
    const std::vector<float> K = floats_at("st.K"), ref_K = floats_at("st.ref_K");
    ASSERT_EQ(4u, K.size());
    EXPECT_NEAR(400.0, K[3], 0.01);  // 2 / (10 * 10 * (4 - 2)) / 0.005^2
    EXPECT_NEAR(28.27, ref_K[3], 0.01);  // the plane's pi r^2
    EXPECT_EQ(0.0f, K[2]);
    EXPECT_NEAR(std::sqrt(400.0 / pi_f), floats_at("st.L")[3], 0.01);
    EXPECT_EQ(std::vector<float>{0.005f}, floats_at("lam"));
}

// With every z equal, each weight is the plane's divided by D and lambda is
// the plane's divided by D: K is D times the plane word's K.
TEST_F(PointFieldStat3d, EqualDepthsGiveDTimesThePlaneK)
{
    put_levels("win", std::vector<std::vector<uint32_t>>(10, std::vector<uint32_t>(10, 0)));
    add_floats("flat", "x", {0, 3, 7, 2});
    add_floats("flat", "y", {0, 4, 1, 8});
    add_floats("flat", "z", {1.5f, 1.5f, 1.5f, 1.5f});
    ASSERT_EQ(0, run("impointfieldstat -i win -d flat -dout plane -pnts 12 -K"));
    ASSERT_EQ(0, run("impointfieldstat3d -i box -d flat -dout space -pnts 12 -K"));
    const std::vector<float> plane = floats_at("plane.K"), space = floats_at("space.K");
    ASSERT_EQ(12u, space.size());
    for (size_t t = 0; t < plane.size(); t++)
        EXPECT_NEAR(4 * plane[t], space[t], 1e-3f * (1 + plane[t])) << t;
    EXPECT_GT(space[11], 0.0f);
}

TEST_F(PointFieldStat3d, WindowComesFromTheFirstSliceByLayer)
{
    // Layer 0 is 5 x 4, the rest larger, and the slices need not agree.
    add_volume(sys(), "uneven", {{1, filled_rows(10, 10, 0)}, {0, filled_rows(5, 4, 0)}, {5, filled_rows(2, 2, 0)}});
    ASSERT_EQ(0, run("impointfieldstat3d -i uneven -d pts -fout lam"));
    EXPECT_EQ(std::vector<float>{2.0f / (5 * 4 * 3)}, floats_at("lam"));
}

TEST_F(PointFieldStat3d, RefusalsComeBeforeAnyEntryIsMade)
{
    add_floats("noz", "x", {0, 3});
    add_floats("noz", "y", {0, 4});
    add_floats("shortz", "x", {0, 3});
    add_floats("shortz", "y", {0, 4});
    add_floats("shortz", "z", {0, 1});
    shorten("shortz.z");
    add_floats("fewmarks", "x", {0, 3});
    add_floats("fewmarks", "y", {0, 4});
    add_floats("fewmarks", "z", {0, 1});
    add_floats("fewmarks", "w", {1, 2});
    shorten("fewmarks.w");
    add_volume(sys(), "withdata", {{0, filled_rows(2, 2, 0)}});
    add_floats("withdata", "f", {1});
    const struct {
        const char *options;
        int code;
    } cases[] = {
        {"-d pts", -3},
        {"-i box", -3},
        {"-i box -d pts -pnts -1", -3},
        {"-i none -d pts", -104},
        {"-i box_s0 -d pts", -118},  // an image, not a volume
        {"-i withdata -d pts", -3},
        {"-i box -d noz", -104},
        {"-i box -d shortz", -203},
        {"-i box -d fewmarks -k -m w", -203},
    };
    for (const auto &k : cases) {
        const std::string line = std::string("impointfieldstat3d -dout st -fout lam ") + k.options;
        EXPECT_EQ(k.code, run(line.c_str())) << k.options;
        EXPECT_FALSE(exists("st")) << k.options;
        EXPECT_FALSE(exists("lam")) << k.options;
    }
}

}  // namespace
}  // namespace ril

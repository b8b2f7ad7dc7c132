// imrandpoints: points on the generator's grid inside the window, drawn in
// one stream across calls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/numbers/random.h"
#include "testing/field_host.h"
#include "image/image_modules.h"

namespace ril {
namespace {

// Checks that imrandpoints places points on a regular grid inside the window and that successive
// calls continue one random stream. Tests that compare streams must reset the generator first,
// since its state outlives a call.
class RandomPoints : public FieldHost {
protected:
    RandomPoints() : FieldHost(toolbox_commands, 0) {}
};

TEST_F(RandomPoints, PointsLieOnTheGridInsideTheWindow)
{
    ASSERT_EQ(0, run("imrandpoints -dout p -pnts 50 -w 100 -h 50"));
    const std::vector<float> x = floats_at("p.x"), y = floats_at("p.y");
    ASSERT_EQ(50u, x.size());
    ASSERT_EQ(50u, y.size());
    for (size_t i = 0; i < x.size(); i++) {
        EXPECT_TRUE(x[i] >= 0 && x[i] < 100) << x[i];
        EXPECT_TRUE(y[i] >= 0 && y[i] < 50) << y[i];
        // A step is 100 / 32768, about 0.00305. Rounding to float near x = 100 moves the quotient
        // by about 0.001 of a step, well within the tolerance.
        const double steps = x[i] / (100.0 / 32768);
        EXPECT_NEAR(std::round(steps), steps, 1e-2) << x[i];
    }
}

TEST_F(RandomPoints, OneCallOfTwoEqualsTwoCallsOfOne)
{
    runtime_srand(7);
    random_state = -1;
    ASSERT_EQ(0, run("imrandpoints -dout both -pnts 2"));
    // Both parts of the generator's state are put back, so the two single calls replay the stream
    // from its start.
    runtime_srand(7);
    random_state = -1;
    ASSERT_EQ(0, run("imrandpoints -dout first -pnts 1"));
    ASSERT_EQ(0, run("imrandpoints -dout second -pnts 1"));
    const std::vector<float> x = floats_at("both.x"), y = floats_at("both.y");
    // This also fixes the drawing order: x and y must alternate point by point. Drawing all x
    // values first would give both.x[1] the number that first.y[0] gets.
    EXPECT_EQ((std::vector<float>{floats_at("first.x")[0], floats_at("second.x")[0]}), x);
    EXPECT_EQ((std::vector<float>{floats_at("first.y")[0], floats_at("second.y")[0]}), y);
    EXPECT_NE(x[0], x[1]);
}

TEST_F(RandomPoints, Refusals)
{
    EXPECT_EQ(-3, run("imrandpoints -dout p -pnts -1"));
    // Success here also shows that the refused call above left no frame p.
    ASSERT_EQ(0, run("imrandpoints -dout p -pnts 1"));
    EXPECT_EQ(-100, run("imrandpoints -dout p -pnts 1"));  // never into an existing frame
    EXPECT_EQ(-3, run("imrandpoints -pnts 1"));
}

}  // namespace
}  // namespace ril

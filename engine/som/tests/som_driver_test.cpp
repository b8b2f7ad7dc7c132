#include "som/tests/som_training_fixture.h"

namespace ril {
namespace {

TEST_F(SomTraining, Smoke)
{
    add_rows("data", 3, clustered(200, 3));
    EXPECT_EQ(0, code("som -d data"));
    for (auto &t : last_.printed) std::printf("%s\n", t.c_str());
    ASSERT_NE(nullptr, map());
    EXPECT_EQ(21, map()->neuron_count);
    floats w = float_values("som_result_W.f0_w");
    ASSERT_EQ(21u, w.size());
    for (float v : w) std::printf("%g ", v);
    std::printf("\n");
}

}  // namespace
}  // namespace ril

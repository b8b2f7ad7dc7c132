#include <gtest/gtest.h>

#include <vector>

#include "kernel/numbers/random.h"

namespace ril {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { reset_random_state(); }
    void TearDown() override { reset_random_state(); }
};

std::vector<int> draw(int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; i++)
        values.push_back(next_random());
    return values;
}

TEST_F(RandomTest, SequenceFromStateZero)
{
    random_state = 0;
    EXPECT_EQ(25887, next_random());
    EXPECT_EQ(32754, next_random());
    EXPECT_EQ(32754, random_state);
}

// The runtime generator repeats the 32-bit Windows C runtime's rand().
TEST_F(RandomTest, RuntimeGeneratorMatchesTheWindowsRuntime)
{
    EXPECT_EQ(41, runtime_rand());  // initial state 1
    EXPECT_EQ(18467, runtime_rand());
    EXPECT_EQ(6334, runtime_rand());
    EXPECT_EQ(26500, runtime_rand());
    runtime_srand(1);
    EXPECT_EQ(41, runtime_rand());
}

TEST_F(RandomTest, UnseededStateTakesOneRuntimeValue)
{
    EXPECT_EQ(-1, random_state);
    // Seeded with the runtime's first value 41: (41 * 16333 + 25887) % 32768.
    EXPECT_EQ(7412, next_random());
    EXPECT_EQ(18467, runtime_rand());  // exactly one runtime value was used
}

// What "srand n" does: unset the state and seed the runtime generator.
TEST_F(RandomTest, EqualSeedsRepeatAndValuesStayInRange)
{
    random_state = -1;
    runtime_srand(5);
    std::vector<int> first = draw(70000);
    random_state = -1;
    runtime_srand(5);
    EXPECT_EQ(first, draw(70000));
    for (int v : first)
        ASSERT_TRUE(v >= 0 && v <= 32767) << v;

    random_state = -1;
    runtime_srand(6);
    EXPECT_NE(first, draw(70000));
}

TEST_F(RandomTest, NumericConstants)
{
    machine_epsilon = machine_max = machine_min = 0.0f;
    init_numeric_constants();
    EXPECT_EQ(1e-6f, machine_epsilon);
    EXPECT_EQ(1e20f, machine_max);
    EXPECT_EQ(-1e20f, machine_min);
}

}  // namespace
}  // namespace ril

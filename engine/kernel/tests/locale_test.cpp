#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ril.h"

namespace {

// Runs a test with the process in a decimal-comma locale, as a host that sets
// its locale from the environment would.
class DecimalCommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
            const char *ci = std::getenv("CI");
            if (ci && std::strcmp(ci, "true") == 0)
                FAIL() << "the locale de_DE.UTF-8 is missing (test.sh makes it with localedef)";
            GTEST_SKIP() << "the locale de_DE.UTF-8 is missing; make it with "
                            "`localedef -i de_DE -f UTF-8 de_DE.UTF-8` to run this test";
        }
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        ASSERT_STREQ("1,5", probe) << "the locale does not write a decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(DecimalCommaLocale, ConversionsUseAPoint)
{
    EXPECT_STREQ("1.500000", SingleToString(1.5f));
    EXPECT_STREQ("-0.250000", DoubleToString(-0.25));
    EXPECT_STREQ("90.500000", DegreeToString(90.5f));
    EXPECT_FLOAT_EQ(1.5f, StringToSingle("1.5"));
    EXPECT_DOUBLE_EQ(2.75, StringToDouble("2.75"));
    EXPECT_FLOAT_EQ(1.0f, StringToSingle("1,5"));
    EXPECT_FLOAT_EQ(330.5f, StringToDegree("-29.5"));
}

}  // namespace

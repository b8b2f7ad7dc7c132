/*
 * Checks how a missing-value code made from text is matched against numbers, texts and field
 * items, and how numbers are read from and written to text. Numbers are compared with the code's
 * numeric reading, strings with its text.
 */
#include <gtest/gtest.h>

#include "data/frames/missing_value.h"
#include "data/frames/numeric_text.h"
#include "data/tests/field_list.h"

namespace ril {
namespace {

TEST(MissingCode, WithoutMdNothingIsMissing)
{
    missing_code code = make_missing_code(nullptr);
    EXPECT_FALSE(code.active);
    EXPECT_FALSE(is_missing(code, 0.0));
    EXPECT_FALSE(equals_code(code, 0.0));
    EXPECT_FALSE(within_code(code, 0.0, 1e-6));
    EXPECT_FALSE(is_missing_text(code, ""));
}

TEST(MissingCode, HeldAtTheWidthOfTheData)
{
    // 0.1 as a 32-bit float differs from the double 0.1 by about 1.5e-9.
    missing_code code = make_missing_code("0.1");
    EXPECT_TRUE(is_missing(code, 0.1f));
    EXPECT_TRUE(equals_code(code, 0.1f));
    // This neighbouring float lies about 1e-7 from the code: not equal, yet inside the tolerance
    // of 1e-6, while 0.1001f at 1e-4 is outside.
    EXPECT_FALSE(is_missing(code, 0.1000001f));
    EXPECT_TRUE(within_code(code, 0.1000001f, 1e-6));
    EXPECT_FALSE(within_code(code, 0.1001f, 1e-6));
}

TEST(MissingCode, TextsThatAreNoNumberReadZero)
{
    // The text reads as 0, so a real 0.0 counts as missing.
    missing_code code = make_missing_code("NA");
    EXPECT_TRUE(code.active);
    EXPECT_TRUE(is_missing(code, 0.0));
    EXPECT_TRUE(is_missing_text(code, "NA"));
    EXPECT_FALSE(is_missing_text(code, "na"));
    EXPECT_FALSE(is_missing_text(code, nullptr));
    missing_code empty = make_missing_code("");
    EXPECT_TRUE(is_missing_text(empty, nullptr));  // a null string reads as ""
}

TEST(MissingCode, ItemsOfEachFieldType)
{
    field_list f;
    // "-9999.0" equals the code as a number but not as text, so as a string it is not missing.
    f.ints({-9999, 5}).floats({-9999.0f, 5.0f}).strings({"-9999", "-9999.0"}).other(2);
    missing_code code = make_missing_code("-9999");
    for (int k = 0; k < 3; k++) {
        EXPECT_TRUE(is_missing_item(code, f[k], 0)) << k;
        EXPECT_FALSE(is_missing_item(code, f[k], 1)) << k;
    }
    EXPECT_FALSE(is_missing_item(code, f[3], 0));
}

TEST(NumericText, ReadsAndWritesInTheCLocale)
{
    EXPECT_EQ(7, text_to_int32("07"));
    // A number beyond the int32 range gives the nearest limit instead of wrapping.
    EXPECT_EQ(2147483647, text_to_int32("99999999999"));
    EXPECT_EQ(0, text_to_int32(nullptr));
    // Reading stops at the second point and keeps the number before it.
    EXPECT_DOUBLE_EQ(50.5, text_to_double("50.5.1"));
    EXPECT_DOUBLE_EQ(0.0, text_to_double("abc"));
    EXPECT_EQ("2.500 -1", c_format("%5.3f %d", 2.5, -1));
    std::string long_text(300, 'x');
    EXPECT_EQ(long_text, c_format("%s", long_text.c_str()));
}

}  // namespace
}  // namespace ril

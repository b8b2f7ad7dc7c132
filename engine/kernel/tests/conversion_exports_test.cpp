/*
 * Checks the exported conversion, text search and 3D functions of ril.h with plain values and no
 * kernel host. Conversions report no errors: text without a number gives 0, numbers out of range
 * are clamped and unknown boolean words are false. PrepareDegree, Project3D and Rotate3D change
 * the caller's values in place, while the matrix functions write to a separate result.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "ril.h"

namespace {

TEST(Conversions, TextToNumber)
{
    // The number at the front counts and the rest is dropped; text that starts with none gives 0.
    EXPECT_EQ(12, StringToInteger("12abc"));
    EXPECT_EQ(0, StringToInteger("abc"));
    EXPECT_EQ(-7, StringToInteger("  -7"));
    // Too large for an int, so it stops at the limit instead of wrapping.
    EXPECT_EQ(INT_MAX, StringToInteger("99999999999"));
    EXPECT_EQ(0, StringToInteger(nullptr));

    EXPECT_FLOAT_EQ(1.5f, StringToSingle("1.5"));
    EXPECT_FLOAT_EQ(1.0f, StringToSingle("1,5"));  // "," is no decimal point
    EXPECT_FLOAT_EQ(0.0f, StringToSingle("x1"));
    EXPECT_DOUBLE_EQ(-2.25, StringToDouble(" -2.25e0 "));
    EXPECT_DOUBLE_EQ(0.0, StringToDouble(""));
    EXPECT_DOUBLE_EQ(0.0, StringToDouble(nullptr));
}

TEST(Conversions, NumberToText)
{
    EXPECT_STREQ("-42", IntegerToString(-42));
    EXPECT_STREQ("1.500000", SingleToString(1.5f));
    EXPECT_STREQ("0.100000", DoubleToString(0.1));
    EXPECT_STREQ("270.000000", DegreeToString(270.0f));
    // Huge values are written whole, not cut.
    std::string big = DoubleToString(1e300);
    // 1e300 has 301 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(301u + 7u, big.size());
    EXPECT_EQ('1', big[0]);
}

TEST(Conversions, Booleans)
{
    struct { const char *text; int value; } cases[] = {
        {"true", 1}, {"True", 1}, {"TRUE", 1}, {"tRUE", 0}, {"yes", 0}, {"1", 0}, {"", 0}, {nullptr, 0}};
    // Streaming a null char pointer is undefined, so the message puts a word in its place.
    for (auto &c : cases)
        EXPECT_EQ(c.value, StringToBoolean(c.text)) << (c.text ? c.text : "(null)");
    EXPECT_STREQ("True", BooleanToString(1));
    // Only 1 is true here, unlike C, where 2 would be as well.
    EXPECT_STREQ("False", BooleanToString(2));
    EXPECT_STREQ("False", BooleanToString(0));
}

TEST(Conversions, FloatToIntegerTruncatesAndClamps)
{
    EXPECT_EQ(-2, SingleToInteger(-2.7f));
    EXPECT_EQ(2, SingleToInteger(2.7f));
    EXPECT_EQ(INT_MAX, SingleToInteger(3e9f));
    EXPECT_EQ(INT_MIN, SingleToInteger(-3e9f));
    // Exactly INT_MIN, so this value fits without clamping.
    EXPECT_EQ(INT_MIN, SingleToInteger(-2147483648.0f));
    EXPECT_EQ(0, SingleToInteger(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(INT_MAX, SingleToInteger(std::numeric_limits<float>::infinity()));
    // A double still holds a fraction this close to the limit, which a float cannot; cutting .9
    // gives INT_MAX.
    EXPECT_EQ(INT_MAX, DoubleToInteger(2147483647.9));
    EXPECT_EQ(INT_MIN, DoubleToInteger(-2147483648.9));
    EXPECT_EQ(INT_MIN, DoubleToInteger(-1e300));
    EXPECT_EQ(0, DoubleToInteger(std::nan("")));
    EXPECT_EQ(-3, DoubleToInteger(-3.99));
    EXPECT_FLOAT_EQ(7.0f, IntegerToSingle(7));
    EXPECT_DOUBLE_EQ(-7.0, IntegerToDouble(-7));
}

TEST(Conversions, DegreesWrapLikeRepeatedSteps)
{
    // Both ends of 0 to 360 are kept: 720 steps down once and stays at 360, while -360 steps up to
    // 0.
    struct { const char *text; float degrees; } cases[] = {
        {"-30", 330.0f}, {"720", 360.0f}, {"360", 360.0f}, {"0", 0.0f}, {"-360", 0.0f},
        {"-720", 0.0f},  {"370.5", 10.5f}, {"abc", 0.0f}};
    for (auto &c : cases)
        EXPECT_FLOAT_EQ(c.degrees, StringToDegree(c.text)) << c.text;
    // A value the loop would step through for ages ends in range at once.
    float huge = StringToDegree("1e30");
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 360.0f);
    // Subtracting 360 from a float this large leaves it unchanged, so the result has to come from
    // a remainder.
    EXPECT_FLOAT_EQ(std::fmod(1e30f, 360.0f), huge);
    float inf = std::numeric_limits<float>::infinity();
    float v = inf;
    // An infinity has no remainder (fmod would give NaN), so it must come back as it was.
    PrepareDegree(&v);
    EXPECT_EQ(inf, v);
    v = -inf;
    PrepareDegree(&v);
    EXPECT_EQ(-inf, v);
    v = std::nanf("");
    PrepareDegree(&v);
    EXPECT_TRUE(std::isnan(v));
    EXPECT_TRUE(std::isinf(StringToDegree("inf")));
    v = -30.0f;
    PrepareDegree(&v);
    EXPECT_FLOAT_EQ(330.0f, v);
    PrepareDegree(nullptr);
}

TEST(Conversions, StrCharSearchesTheTextOnly)
{
    const char *text = "abc";
    EXPECT_EQ(text + 2, StrChar(text, 'c'));
    EXPECT_EQ(text, StrChar(text, 'a'));
    EXPECT_EQ(nullptr, StrChar(text, 'x'));
    // Unlike strchr, a search for the terminator finds nothing.
    EXPECT_EQ(nullptr, StrChar(text, '\0'));
    EXPECT_EQ(nullptr, StrChar(nullptr, 'a'));
}

TEST(ThreeD, Project)
{
    // At z 256 x and y are halved, at z 0 they stay; z itself is kept in both cases.
    float p[3] = {100, 50, 256};
    Project3D(p);
    EXPECT_FLOAT_EQ(50, p[0]);
    EXPECT_FLOAT_EQ(25, p[1]);
    EXPECT_FLOAT_EQ(256, p[2]);
    float q[3] = {1, 1, 0};
    Project3D(q);
    EXPECT_FLOAT_EQ(1, q[0]);
    EXPECT_FLOAT_EQ(1, q[1]);
    EXPECT_FLOAT_EQ(0, q[2]);
}

TEST(ThreeD, MatricesUseRowsOfFour)
{
    // Row i of a is (i+1, 0, 0, 1); column j of b is (j+1, 0, 0, 10 j).
    float a[16] = {1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1, 9, 9, 9, 9};
    // For i = 1 and j = 2 the cell is 2 * 3 + 1 * 20 = 26, at c[6]. The 9s and 99s could enter
    // only the last row and column of c, which must not be written.
    float b[16] = {1, 2, 3, 99, 0, 0, 0, 99, 0, 0, 0, 99, 0, 10, 20, 99};
    float c[16];
    // No product here is negative, so a cell still at -1 was not written.
    for (float &x : c)
        x = -1;
    MulMatMat(a, b, c);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_FLOAT_EQ(static_cast<float>((i + 1) * (j + 1)) + 10.0f * static_cast<float>(j), c[i * 4 + j]) << i << "," << j;
    for (int k : {3, 7, 11, 12, 13, 14, 15})
        EXPECT_FLOAT_EQ(-1, c[k]) << "untouched " << k;

    // The fourth column is skipped: the first row gives 1 + 2 + 3 = 6, not 106.
    float m[12] = {1, 2, 3, 100, 0, 1, 0, 100, 0, 0, 2, 100};
    float v[3] = {1, 1, 1};
    float r[3];
    MulMatVec(m, v, r);
    EXPECT_FLOAT_EQ(6, r[0]);
    EXPECT_FLOAT_EQ(1, r[1]);
    EXPECT_FLOAT_EQ(2, r[2]);
}

TEST(ThreeD, RotateXyThenYz)
{
    float p[3] = {1, 0, 0};
    Rotate3D(90, 0, p);
    EXPECT_NEAR(0, p[0], 1e-6);
    EXPECT_NEAR(1, p[1], 1e-6);
    EXPECT_NEAR(0, p[2], 1e-6);
    Rotate3D(0, 90, p);  // y goes to z
    EXPECT_NEAR(0, p[0], 1e-6);
    EXPECT_NEAR(0, p[1], 1e-6);
    EXPECT_NEAR(1, p[2], 1e-6);
    float q[3] = {1, 0, 0};
    // The order shows here: x turns to y, then y to z. Turning yz first would leave the point on
    // y.
    Rotate3D(90, 90, q);
    EXPECT_NEAR(0, q[0], 1e-6);
    EXPECT_NEAR(0, q[1], 1e-6);
    EXPECT_NEAR(1, q[2], 1e-6);
}

}  // namespace

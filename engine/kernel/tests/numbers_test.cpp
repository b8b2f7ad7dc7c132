/*
 * Pins how numbers are read from text and written to it: whole numbers clamped to 32 bits,
 * doubles, and fixed-point output into a caller's array. The last test repeats one read and one
 * write under a thread locale with a decimal comma, and is skipped where that locale is not
 * installed.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale.h>

#include "kernel/numbers/numbers.h"

namespace ril {
namespace {

TEST(Numbers, ReadLongLikeAtolClampedToInt32)
{
    struct Case {
        const char *text;
        int32_t value;
        int consumed;  // characters read; 0 when there are no digits
    } cases[] = {
        {"42", 42, 2},
        {"  -17xyz", -17, 5},
        {"+5", 5, 2},
        {"\t\n 7 8", 7, 4},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"- 5", 0, 0},
        {"2.9", 2, 1},
        {"2147483647", INT32_MAX, 10},
        {"2147483648", INT32_MAX, 10},
        {"-2147483648", INT32_MIN, 11},
        {"-2147483649", INT32_MIN, 11},
        {"99999999999999999999999", INT32_MAX, 23},
        {"-99999999999999999999999", INT32_MIN, 24},
    };
    for (const Case &c : cases) {
        const char *end = nullptr;
        EXPECT_EQ(c.value, read_long(c.text, &end)) << c.text;
        // The end is measured from the start of the text, so skipped white space and the sign
        // count: "  -17xyz" gives 2 + 3 = 5.
        EXPECT_EQ(c.consumed, end - c.text) << c.text;
        EXPECT_EQ(c.value, read_long(c.text)) << c.text;
    }
    EXPECT_EQ(0, read_long(nullptr));
}

TEST(Numbers, ReadDoubleAndFormatFixed)
{
    const char *end = nullptr;
    EXPECT_EQ(2.5, read_double("2.5x", &end));
    EXPECT_STREQ("x", end);
    EXPECT_EQ(1000.0, read_double(" 1e3"));
    EXPECT_EQ(0.0, read_double("abc", &end));
    EXPECT_STREQ("abc", end);
    EXPECT_EQ(0.0, read_double(nullptr));

    char out[64];
    EXPECT_EQ(8, format_fixed(out, sizeof out, 2.5, 6));
    EXPECT_STREQ("2.500000", out);
    format_fixed(out, sizeof out, -0.0000004, 6);
    EXPECT_STREQ("-0.000000", out);
    // The float nearest to 1e20 is exactly 100000002004087734272, and all its digits must come
    // out.
    format_fixed(out, sizeof out, 1e20f, 6);
    EXPECT_STREQ("100000002004087734272.000000", out);
    // "2.500000" needs 9 bytes with its terminator; a short array must end up empty, not with a
    // cut number.
    EXPECT_EQ(-1, format_fixed(out, 4, 2.5, 6));
    EXPECT_STREQ("", out);
}

// A host may run with a decimal comma; numbers still read and write with ".".
TEST(Numbers, IndependentOfTheThreadLocale)
{
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no de_DE.UTF-8 locale installed";
    locale_t previous = uselocale(comma);
    EXPECT_EQ(2.5, read_double("2.5"));
    char out[32];
    format_fixed(out, sizeof out, 2.5, 6);
    EXPECT_STREQ("2.500000", out);
    // The old locale goes back first, because a locale still in use must not be freed.
    uselocale(previous);
    freelocale(comma);
}

}  // namespace
}  // namespace ril

// The method family's option readers on raw lines: the first occurrence
// rule, the exact-length rule, the value checks and the defaults they keep.
#include <gtest/gtest.h>

#include <string>

#include "methods/family/method_options.h"
#include "testing/decimal_comma.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

constexpr int32_t int_default = 77;

struct int_case {
    const char *line;
    const char *option;
    int found;  // 0 found, 1 absent
    int32_t value;
};

TEST(MethodOptions, IntegerOptions)
{
    const int_case cases[] = {
        {"fcm -d x -em 5", "-em", 0, 5},
        {"fcm -d x -em 007", "-em", 0, 7},
        {"fcm -d x -em -5", "-em", 1, int_default},      // signs are refused
        {"fcm -d x -em 5x", "-em", 1, int_default},      // so is anything past the digits
        {"fcm -d x -em", "-em", 1, int_default},         // no value word
        {"fcm -d x -em   ", "-em", 1, int_default},
        {"fcm -d x -em5", "-em", 1, int_default},        // attached: the option word is longer
        {"fcm -d x -emax 5 -em 3", "-em", 1, int_default},  // only the first occurrence counts
        {"fcm -d x\t-em\t12", "-em", 0, 12},            // any white space separates words
        {"fcm -em 2147483647", "-em", 0, 2147483647},
        {"fcm -em 2147483648", "-em", 1, int_default},  // past int32: absent
        {"fcm -em 99999999999999999999999", "-em", 1, int_default},
        {"fcm -nclu 3", "-em", 1, int_default},          // not in the line
        {"fcm -EM 3", "-em", 1, int_default},            // with case
    };
    for (const int_case &c : cases) {
        int32_t v = int_default;
        EXPECT_EQ(c.found, get_int_option(c.line, c.option, &v)) << c.line;
        EXPECT_EQ(c.value, v) << c.line;
        int32_t w = int_default;
        EXPECT_EQ(c.found, get_long_option(c.line, c.option, &w)) << c.line;
        EXPECT_EQ(c.value, w) << c.line;
    }
}

struct float_case {
    const char *line;
    int found;
    float value;
};

TEST(MethodOptions, FloatOptions)
{
    const float d = 0.25f;
    const float_case cases[] = {
        {"bp -bs 0.5", 0, 0.5f},
        {"bp -bs .5", 0, 0.5f},
        {"bp -bs 5.", 0, 5.0f},
        {"bp -bs 3", 0, 3.0f},
        {"bp -bs -0.5", 1, d},   // no sign
        {"bp -bs 1.2.3", 1, d},  // one point at most
        {"bp -bs 1e-3", 0, 1e-3f},              // an exponent, as a float is substituted
        {"bp -bs 1.2345679e-07", 0, 1.2345679e-07f},
        {"bp -bs 1e-50", 0, 0.0f},              // below the float range: the nearest
        {"bp -bs 1e", 1, d},
        {"bp -bs .", 1, d},      // no number
        {"bp -bs0.5", 1, d},     // attached
        {"bp -bs", 1, d},
        // A frame name holding the option's text hides the real option.
        {"bp -d my-bs -bs 0.5", 1, d},
        {"bp -bs 1000000000000000000000000000000000000000000000", 1, d},  // past float
    };
    for (const float_case &c : cases) {
        float v = d;
        EXPECT_EQ(c.found, get_float_option(c.line, "-bs", &v)) << c.line;
        EXPECT_EQ(c.value, v) << c.line;
    }
}

struct string_case {
    const char *line;
    const char *option;
    int found;
    const char *value;  // what the result holds afterwards
};

TEST(MethodOptions, StringOptions)
{
    const string_case cases[] = {
        {"bp -di A -do B", "-do", 0, "B"},
        {"bp -do B -dout A", "-do", 0, "B"},
        {"bp -dout A -do B", "-do", 0, "old"},  // the first occurrence is inside -dout
        {"bp -di A -dout", "-dout", 0, "old"},  // found, nothing to copy
        {"bp -di A", "-dout", 1, "old"},
        {"bp -dA", "-d", 0, "old"},
        {"bp   -d\tframe.one  ", "-d", 0, "frame.one"},
    };
    for (const string_case &c : cases) {
        std::string v = "old";
        EXPECT_EQ(c.found, get_string_option(c.line, c.option, v)) << c.line;
        EXPECT_EQ(c.value, v) << c.line;
    }
}

TEST(MethodOptions, WordsOfAnyLengthAreTakenWhole)
{
    const std::string name(5000, 'n');
    std::string v;
    EXPECT_EQ(0, get_string_option(("bp -d " + name + " -x 1").c_str(), "-d", v));
    EXPECT_EQ(name, v);
    std::string word;
    EXPECT_EQ(1, get_nth_word(("plus " + name + " b c").c_str(), 1, word));
    EXPECT_EQ(name, word);
    int32_t n = 4;
    EXPECT_EQ(1, get_int_option(("bp -n 1" + std::string(300, '0')).c_str(), "-n", &n));
    EXPECT_EQ(4, n);
}

TEST(MethodOptions, Flags)
{
    const struct {
        const char *line;
        const char *flag;
        int found;
    } cases[] = {
        {"cmd -one", "-one", 0},
        {"cmd -o", "-one", 0},
        {"cmd -on", "-one", 0},
        {"cmd x -", "-one", 0},  // a lone "-" begins every flag
        {"cmd -ones", "-one", 1},
        {"cmd -two", "-one", 1},
        {"-one x y", "-one", 1},  // the command word is not looked at
        {"cmd\t-one", "-one", 0},
        {"cmd", "-one", 1},
        {"", "-one", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.found, has_flag(c.line, c.flag)) << c.line;

    std::string line = "cmd";
    for (int k = 1; k < 50; k++)
        line += " w" + std::to_string(k);
    EXPECT_EQ(1, has_flag((line + " -one").c_str(), "-one")) << "the 50th word is not looked at";
    std::string line48 = "cmd";
    for (int k = 1; k < 49; k++)
        line48 += " w" + std::to_string(k);
    EXPECT_EQ(0, has_flag((line48 + " -one").c_str(), "-one")) << "the 49th word is";
}

TEST(MethodOptions, WordsByPosition)
{
    const char *line = "  plus\ta  b\nc ";
    const char *want[] = {"plus", "a", "b", "c", "", ""};
    for (int n = 0; n < 6; n++) {
        std::string word = "stale";
        EXPECT_EQ(1, get_nth_word(line, n, word));
        EXPECT_EQ(want[n], word) << n;
    }
    std::string twenty = "w0";
    for (int k = 1; k <= 20; k++)
        twenty += " w" + std::to_string(k);
    std::string word;
    get_nth_word(twenty.c_str(), 19, word);
    EXPECT_EQ("w19", word);
    get_nth_word(twenty.c_str(), 20, word);
    EXPECT_EQ("", word) << "20 words are reachable";
    get_nth_word(twenty.c_str(), -1, word);
    EXPECT_EQ("", word);
}

TEST(MethodOptions, TextChecks)
{
    EXPECT_EQ(0, check_digits("0123456789"));
    for (const char *t : {"", "-1", "+1", "1.0", "1 ", "a"})
        EXPECT_EQ(1, check_digits(t)) << t;
    for (const char *t : {"", "12", ".5", "5.", "0.25", ".", "1e-3", "2.5E+07", ".5e1"})
        EXPECT_EQ(0, check_float_text(t)) << t;
    for (const char *t : {"-0.5", "1.2.3", "+1", "1,5", " 1", "1e", "1e+", "e5", ".e5", "1e5.0", "1e-3x"})
        EXPECT_EQ(1, check_float_text(t)) << t;

    EXPECT_EQ("a b", trim_blanks("   a b  "));
    EXPECT_EQ("\ta\t", trim_blanks(" \ta\t "));  // only the blank is trimmed
    EXPECT_EQ("", trim_blanks("    "));
    std::string text = "BP2T -Do X\xC4";
    lowercase_text(text);
    EXPECT_EQ("bp2t -do x\xC4", text);
}

class MethodMessages : public DecimalCommaHost<KernelHost> {};

TEST_F(MethodMessages, FormatIsOneLineInTheCLocaleAndPrintsNothing)
{
    std::string out;
    EXPECT_EQ(15, msg_format(out, "\nepoch %d: %.2f\n", 3, 0.5));
    EXPECT_EQ(" epoch 3: 0.50 ", out);
    EXPECT_TRUE(printed().empty());
    // Cut where a printed message is cut.
    EXPECT_EQ(999, msg_format(out, "%s", std::string(3000, 'x').c_str()));
}

TEST_F(MethodMessages, FloatOptionsIgnoreTheProcessLocale)
{
    float v = 0;
    EXPECT_EQ(0, get_float_option("bp -eta 0.125", "-eta", &v));
    EXPECT_EQ(0.125f, v);
    EXPECT_EQ(1, get_float_option("bp -eta 0,125", "-eta", &v));
}

}  // namespace
}  // namespace ril

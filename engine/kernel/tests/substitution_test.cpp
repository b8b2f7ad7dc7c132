#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/executor/substitution.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class Substitution : public KernelHost {
protected:
    // Substitutes with the arguments a, b and c (or the given ones).
    int subst(const std::string &line, std::string &out, std::vector<std::string> args = {"a", "b", "c"})
    {
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        return substitute_line(sys(), line.c_str(), out, argv.data(), static_cast<int>(argv.size()));
    }

    std::string value(const std::string &line)
    {
        std::string out;
        int rc = subst(line, out);
        return rc == 0 ? out : "rc " + std::to_string(rc);
    }
};

TEST_F(Substitution, ArgumentReferences)
{
    const std::pair<const char *, const char *> cases[] = {
        {"$?", "3"},       {"$*", "a b c"},   {"$2", "b"},           {"${3}", "c"},
        {"$12", "a2"},     {"${003}", "c"},   {"x$1y", "xay"},       {"$4", "rc -3"},
        {"$0", "rc -3"},   {"${0}", "rc -3"}, {"${123456789}", "rc -3"}, {"$", "rc -3"},
        {"$a", "rc -3"},   {"a $ b", "rc -3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.second, value(c.first)) << c.first;
    std::string out;
    EXPECT_EQ(0, subst("$? [$*]", out, {}));
    EXPECT_EQ("0 []", out);
}

TEST_F(Substitution, BackslashTogglesLiteralMode)
{
    EXPECT_EQ("$1 and b", value("\\$1\\ and $2"));
    EXPECT_EQ("${x} $y rest", value("\\${x} $y rest"));  // a lone backslash quotes the rest
    EXPECT_EQ("ab", value("a\\\\b"));                     // backslashes never reach a command
    EXPECT_EQ("a$1b", value("a\\$1\\b"));
}

TEST_F(Substitution, EntryValues)
{
    ASSERT_EQ(0, put_int_field(sys(), "x", {1, 2, 3}));
    ASSERT_EQ(0, put_float_field(sys(), "f", {1.5f, -2.0f}));
    ASSERT_EQ(0, put_string_field(sys(), "s", {"a  b", std::nullopt, "c"}));
    ASSERT_EQ(0, put_int_field(sys(), "n", {2}));
    ASSERT_EQ(0, put_string_field(sys(), "name", {"x"}));
    ASSERT_EQ(0, create_data_frame(sys(), "d"));
    ASSERT_EQ(0, put_int_field(sys(), "d.u", {7}));
    ASSERT_EQ(0, put_int_field(sys(), "d.v", {8}));
    ASSERT_EQ(0, make_directory(sys(), "dir"));

    const std::pair<const char *, const char *> cases[] = {
        {"${x}", "1"},
        {"${x[0]}", "1"},
        {"${x[2]}", "3"},
        {"${x[-1]}", "1 2 3"},
        {"${x[3]}", "rc -1200"},
        {"${x[]}", "1"},
        {"${x[$2]}", "rc -3"},       // $2 is "b": no number
        {"${x[${n}]}", "3"},         // an index that begins with "$"
        {"${x[$?]}", "rc -1200"},
        {"${f[-1]}", "1.5 -2.0"},  // floats as the shortest text that reads back
        {"${s[-1]}", "a  b  c"},     // inner blanks kept, a null string is empty
        {"${${name}[1]}", "2"},      // a name that holds a reference
        {"${${n}}", "b"},            // ... and becomes a number: argument 2
        {"${${x}}", "a"},
        {"${${x[2]}}", "c"},
        {"${${n}0}", "rc -3"},       // argument 20 of 3
        {"${d}", "u"},
        {"${d[-1]}", "u v"},
        {"${d.v}", "8"},
        {"${dir}", "rc -209"},
        {"${nosuch}", "rc -104"},
        {"${x[a]}", "rc -3"},
        {"${x[-]}", "rc -3"},
        {"${x]}", "rc -3"},
        {"${x", "rc -3"},
        {"${x[1]", "rc -3"},
        {"[${x[1]}]", "[2]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.second, value(c.first)) << c.first;
}

TEST_F(Substitution, ClassesAndClassData)
{
    int *indexes[2] = {static_cast<int *>(malloc(2 * sizeof(int))), static_cast<int *>(malloc(0 + sizeof(int)))};
    indexes[0][0] = 4;
    indexes[0][1] = 9;
    const int counts[2] = {2, 0};
    ASSERT_EQ(0, create_cldata_classes(sys(), "cl", 2, "k", counts, indexes));
    EXPECT_EQ("k0 k1", value("${cl[-1]}"));
    EXPECT_EQ("4 9", value("${cl.k0[-1]}"));
    EXPECT_EQ("rc -1200", value("${cl.k1}"));
    EXPECT_EQ("", value("${cl.k1[-1]}"));
}

TEST_F(Substitution, LengthLimits)
{
    std::string out;
    EXPECT_EQ(0, subst(std::string(8192, 'x'), out));
    EXPECT_EQ(ERR_LINE_TOO_LONG, subst(std::string(8193, 'x'), out));
    EXPECT_EQ(ERR_LINE_TOO_LONG, subst(std::string(8190, 'x') + "$1$2$3", out));

    // "$*" passes 8190 characters.
    EXPECT_EQ(0, subst("$*", out, {std::string(4095, 'p'), std::string(4094, 'q')}));
    EXPECT_EQ(ERR_LINE_TOO_LONG, subst("$*", out, {std::string(4095, 'p'), std::string(4095, 'q')}));

    // A value text that would pass 8180 characters is refused: cut, the
    // line would run on without the rest of the values.
    std::vector<int32_t> many(100000, 12345);
    ASSERT_EQ(0, put_int_field(sys(), "big", many));
    EXPECT_EQ(ERR_LINE_TOO_LONG, subst("${big[-1]}", out));
    ASSERT_EQ(0, put_string_field(sys(), "long", {std::string(9000, 'l'), "short"}));
    EXPECT_EQ(ERR_LINE_TOO_LONG, subst("<${long[-1]}>", out));
    EXPECT_EQ(ERR_LINE_TOO_LONG, subst("<${long}>", out));
    EXPECT_EQ("<short>", value("<${long[1]}>"));
    ASSERT_EQ(0, put_string_field(sys(), "full", {std::string(4090, 'a'), std::string(4089, 'b')}));
    ASSERT_EQ(0, subst("${full[-1]}", out));
    EXPECT_EQ(8180u, out.size());
}

// A line that substitution makes too long says which reference did it.
TEST_F(Substitution, TooLongLinesSayWhy)
{
    std::vector<int32_t> many(1500, 12345);
    ASSERT_EQ(0, put_int_field(host(), "age", many));
    ASSERT_EQ(0, put_string_field(host(), "v", {std::string(3000, 'v')}));
    const struct {
        const char *line;
        const char *detail;
    } cases[] = {
        {"echo ${age[-1]}", "  The value text of age passes 8180 characters, more than a substituted line can hold"},
        {"echo ${v} ${v} ${v}", "  The line passes 8192 characters after substitution"},
    };
    for (const auto &c : cases) {
        const line_run r = run(c.line);
        EXPECT_EQ(ERR_REPORTED, r.result) << c.line;
        EXPECT_EQ(std::vector<std::string>({"RIL> " + std::string(c.line), " Returned error -5: Command line too long",
                                            c.detail}),
                  r.printed)
            << c.line;
    }
}

TEST_F(Substitution, DeepestNestingOfOneLine)
{
    // ${x${x${x...}}}: every level names xv, which holds "v" again; each
    // level recurses once.
    ASSERT_EQ(0, put_string_field(sys(), "x", {"v"}));
    ASSERT_EQ(0, put_string_field(sys(), "xv", {"v"}));
    auto nested = [](const std::string &open, int levels) {
        std::string line;
        for (int i = 0; i < levels; i++)
            line += open;
        return line + std::string(static_cast<size_t>(levels), '}');
    };
    std::string out;
    ASSERT_EQ(0, subst(nested("${x", 8192 / 4), out));
    EXPECT_EQ("v", out);
    // The deepest a line allows: 2730 levels of "${" around an empty name,
    // which no entry has.
    std::string deepest = nested("${", 8192 / 3);
    ASSERT_LE(deepest.size(), 8192u);
    int rc = subst(deepest, out);
    EXPECT_NE(0, rc);
    EXPECT_NE(ERR_LINE_TOO_LONG, rc);
}

}  // namespace
}  // namespace ril

// "codetext" and "weight2str": letter-position codes and their initials.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "testing/field_host.h"
#include "text/letter_coding.h"
#include "text/text_module.h"

namespace ril {
namespace {

using strings = std::vector<std::string>;
using values = std::map<std::string, std::vector<float>>;

// Fixture for the two commands. A test either codes single words through code(), which returns the
// nonzero columns by name, or runs a full command line and reads whole columns through frame().
// Names of outputs must be new within a host, because the commands refuse an existing entry.
class LetterCoding : public FieldHost {
protected:
    LetterCoding() : FieldHost(text_commands, USAGE_FIELD) {}

    // Every field of a code frame with its values.
    values frame(const char *name)
    {
        // The map sorts by field name, so column order is lost here; tests that care about order
        // ask members_of instead.
        values out;
        for (const std::string &field : members_of(name))
            out[field] = floats_at((std::string(name) + "." + field).c_str());
        return out;
    }

    // The fields of a one-word code frame that are not 0.
    std::map<std::string, float> nonzero(const char *name)
    {
        // Looks at row 0 alone, which is enough for a frame coded from one word; at(0) throws if a
        // column has no rows.
        std::map<std::string, float> out;
        for (const auto &[field, v] : frame(name))
            if (v.at(0) != 0.0f)
                out[field] = v.at(0);
        return out;
    }

    // Codes one word and answers its nonzero columns.
    std::map<std::string, float> code(const std::string &word, const std::string &options)
    {
        // The counter gives every call its own input and output names, so one test can code many
        // words without meeting ERR_ENTRY_EXISTS. EXPECT is used because ASSERT cannot return from
        // a function with a result.
        static int n = 0;
        const std::string in = "in" + std::to_string(n);
        const std::string out = "out" + std::to_string(n++);
        add_strings("", in.c_str(), {word});
        EXPECT_EQ(0, run(("codetext -f " + in + " -dout " + out + " " + options).c_str())) << word << options;
        return nonzero(out.c_str());
    }
};

using coded = std::map<std::string, float>;

void expect_near(const coded &want, const coded &got, const std::string &what)
{
    // Equal sizes plus a lookup of each wanted name rule out both missing and surplus columns. A
    // failed ASSERT leaves this helper only, and the calling test goes on.
    ASSERT_EQ(want.size(), got.size()) << what;
    for (const auto &[field, value] : want) {
        ASSERT_TRUE(got.count(field)) << what << ": " << field;
        EXPECT_NEAR(value, got.at(field), 1e-6) << what << ": " << field;
    }
}

TEST_F(LetterCoding, OccurrenceSlots)
{
    // The second a of 'aba' goes to slot a2. Mode 1 loses 0.1 per letter (1.0, 0.9, 0.8), mode 2
    // gives the share of letters still to come including this one (3/3, 2/3, 1/3), and mode 3
    // gives their number (3, 2, 1), with capitals folded.
    expect_near({{"a1", 1.0f}, {"b1", 0.9f}, {"a2", 0.8f}}, code("aba", ""), "mode 1");
    expect_near({{"a1", 1.0f}, {"b1", 2.0f / 3}, {"a2", 1.0f / 3}}, code("aba", "-prob"), "mode 2");
    expect_near({{"a1", 3.0f}, {"b1", 2.0f}, {"a2", 1.0f}}, code("ABA", "-rlen"), "mode 3");
    // Only the first ten letters count in mode 1.
    coded eleven = code("abcdefghijk", "");
    EXPECT_EQ(10u, eleven.size());
    EXPECT_FALSE(eleven.count("k1"));
    EXPECT_FLOAT_EQ(0.1f, eleven.at("j1"));
    // Eight occurrence slots: a ninth occurrence is dropped.
    coded nine = code("aaaaaaaaa", "-rlen");
    // Nine letters weigh 9 down to 1 by remaining length, so the eighth a holds 2 and the ninth,
    // worth 1, has no slot.
    EXPECT_EQ(8u, nine.size());
    EXPECT_FLOAT_EQ(2.0f, nine.at("a8"));
    // Digits, signs and the Nordic letters have symbols of their own.
    expect_near({{"num1", 1.0f}, {"num2", 0.9f}, {"ao1", 0.8f}, {"ae1", 0.7f}, {"oe1", 0.6f}, {"ae2", 0.5f}},
                code("7-\xe5\xc4\xf6\xe4", ""), "symbols");
}

TEST_F(LetterCoding, ThreeParts)
{
    // Each expected vector below reads down these four words. 'abcd' splits into ab, bc and cd
    // with weights 1, 0.7 and 0.3; 'abc' has ab and bc but no middle part, so its b counts in
    // parts 1 and 3; 'a' reaches the first part alone. The 90 columns are 30 symbols times 3
    // parts.
    add_strings("", "w", {"abcd", "a", "", "abc"});
    ASSERT_EQ(0, run("codetext -f w -dout c -split"));
    values c = frame("c");
    ASSERT_EQ(90u, c.size());  // every column, even those no word uses
    EXPECT_EQ((std::vector<float>{1, 1, 0, 1}), c.at("a1"));
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), c.at("b1"));
    EXPECT_EQ((std::vector<float>{0.7f, 0, 0, 0}), c.at("b2"));
    EXPECT_EQ((std::vector<float>{0.7f, 0, 0, 0}), c.at("c2"));
    EXPECT_EQ((std::vector<float>{0.3f, 0, 0, 0.3f}), c.at("c3"));
    EXPECT_EQ((std::vector<float>{0.3f, 0, 0, 0}), c.at("d3"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0.3f}), c.at("b3"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), c.at("a2"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), c.at("num1"));
}

TEST_F(LetterCoding, LetterPositions)
{
    // r follows the position visited: a2 of 'abc' is 0.3 - 0.15 * 1/2.
    expect_near({{"a1", 1.0f}, {"a2", 0.225f}, {"b1", 0.3f}, {"b2", 0.75f}, {"b3", 0.15f}, {"c2", 0.225f},
                 {"c3", 0.5f}},
                code("abc", "-lencod"), "mode 4");
    // A letter also marks the positions beside its own, at 0.3 times what that position is worth.
    // Position 2 of 2 is worth 0.5, so b2 is 0.5 and the neighbour a2 is 0.15, while b1 is 0.3.
    expect_near({{"a1", 1.0f}, {"a2", 0.15f}, {"b1", 0.3f}, {"b2", 0.5f}}, code("ab", "-poscod"), "mode 5");
    // This mode marks no neighbours, and the second of 4 positions is worth 1 - 1/4 = 0.75.
    expect_near({{"a1", 1.0f}, {"b2", 0.75f}}, code("ab", "-excod -len 4"), "mode 6");
    // A neighbour never overwrites a value the word already has there.
    expect_near({{"a1", 1.0f}, {"a2", 0.5f}}, code("aa", "-poscod"), "mode 5, repeated letter");
    // With a single letter there is no span to scale over, and both values stay whole: 1 at its
    // own position and 0.3 beside it. The length of 2 is what makes room for a2.
    expect_near({{"a1", 1.0f}, {"a2", 0.3f}}, code("a", "-lencod -len 2"), "mode 4, one letter");
    // A large -len neither overflows nor allocates the columns no word reaches.
    coded wide = code("ab", "-poscod -len 100000000");
    // The five are a1, a2, b1, b2 and b3. The word reaches one position past its end, and with so
    // many positions the loss per step vanishes within the tolerance.
    EXPECT_EQ(5u, wide.size());
    EXPECT_NEAR(1.0f, wide.at("b2"), 1e-6);
    EXPECT_NEAR(0.3f, wide.at("b3"), 1e-6);
}

// The position codings take their positions from the longest word unless
// -len caps them: one word far longer than the rest is named in a warning.
TEST_F(LetterCoding, AWordFarLongerThanTheRestIsNamed)
{
    std::vector<std::optional<std::string>> words;
    for (int k = 0; k < 300; k++)
        words.push_back(std::string(3 + k % 4, 'a'));  // 3 to 6 letters
    words[7] = std::string(40, 'x');                   // the longest hundredth may be long
    words[9] = std::string(25, 'y');
    words[120] = std::string(100, 'z');
    add_strings("", "w", words);
    const struct {
        const char *options;
        bool warns;
    } cases[] = {
        {"-excod", true}, {"-poscod", true}, {"-lencod", true},
        {"-excod -len 10", false}, {"-prob", false}, {"-split", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        // The expected text is compared with everything printed, so output of the run before has
        // to go first.
        clear_printed();
        ASSERT_EQ(0, run(("codetext -f w -dout c" + std::to_string(n++) + " " + c.options).c_str())) << c.options;
        EXPECT_EQ(c.warns ? "Warning: codetext codes 100 positions, the length of the longest word (record 120), "
                            "though all but the longest 3 words have at most 6: -len caps the positions"
                          : "",
                  printed_text())
            << c.options;
    }
    // Four times as long as the rest is not yet far longer.
    add_strings("", "v", {"abcd", "abcdefghijklmnop", "ab"});
    clear_printed();
    ASSERT_EQ(0, run("codetext -f v -dout cv -excod"));
    EXPECT_EQ("", printed_text());
}

TEST_F(LetterCoding, KeptColumns)
{
    add_strings("", "w", {"ab", "ba", std::nullopt});  // a null item is the empty word
    // Without a selection a column stays if some word uses it, ordered by position and then by
    // symbol. In a1 'ab' scores 1.0, 'ba' 0.9 for its second letter, and the null item 0.
    ASSERT_EQ(0, run("codetext -f w -dout slots"));
    EXPECT_EQ((strings{"a1", "b1"}), members_of("slots"));
    EXPECT_EQ((std::vector<float>{1.0f, 0.9f, 0.0f}), floats_at("slots.a1"));
    ASSERT_EQ(0, run("codetext -f w -dout pos -excod"));
    EXPECT_EQ((strings{"a1", "b1", "a2", "b2"}), members_of("pos"));
    EXPECT_EQ((std::vector<float>{0.5f, 0.0f, 0.0f}), floats_at("pos.b2"));

    // A selection frame keeps exactly its columns; P is its largest position.
    add_floats("sel", "b1", {0});
    add_floats("sel", "z2", {0});
    add_floats("sel", "a9", {0});
    // The largest selected position, 9, wins over -len 2, so a9 stays although no word reaches it.
    // The selection supplies names; its single row need not match the three words.
    ASSERT_EQ(0, run("codetext -f w -dout chosen -din sel -excod -len 2"));
    EXPECT_EQ((strings{"b1", "z2", "a9"}), members_of("chosen"));
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f}), floats_at("chosen.b1"));
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.0f}), floats_at("chosen.a9"));
    ASSERT_EQ(0, run("codetext -f w -dout chosen1 -din sel"));
    EXPECT_EQ((strings{"b1", "z2"}), members_of("chosen1"));  // mode 1 has 8 slots
    ASSERT_EQ(0, run("codetext -f w -dout split -din nosuch -split"));  // mode 0 ignores -din
    EXPECT_EQ(90u, members_of("split").size());
}

TEST_F(LetterCoding, SelectionNames)
{
    // A valid name is a lower-case symbol and a position from 1 to 68 in at most two digits.
    // Symbols count a to z as 0 to 25, then ao, ae, oe and num as 26 to 29. A leading zero is
    // accepted: a05 is position 5.
    const struct {
        const char *name;
        bool valid;
        int position, symbol;
    } cases[] = {
        {"e3", true, 3, 4},      {"k3", true, 3, 10},   {"ao12", true, 12, 26}, {"ae1", true, 1, 27},
        {"oe68", true, 68, 28},  {"num4", true, 4, 29}, {"a05", true, 5, 0},    {"x0a", false, 0, 0},
        {"a0", false, 0, 0},     {"a69", false, 0, 0},  {"e100", false, 0, 0},  {"E3", false, 0, 0},
        {"e", false, 0, 0},      {"num123", false, 0, 0}, {"ab3", false, 0, 0}, {"3", false, 0, 0},
    };
    for (const auto &c : cases) {
        int position = 0;
        int symbol = 0;
        EXPECT_EQ(c.valid, read_code_column_name(c.name, &position, &symbol)) << c.name;
        if (c.valid) {
            EXPECT_EQ(c.position, position) << c.name;
            EXPECT_EQ(c.symbol, symbol) << c.name;
        }
    }
    char name[32];
    // Columns are numbered 30 * (position - 1) + symbol, so 30 * 11 + 28 is oe at position 12 and
    // 59 = 30 + 29 is num at position 2.
    code_column_name(0, name, sizeof name);
    EXPECT_STREQ("a1", name);
    code_column_name(30 * 11 + 28, name, sizeof name);
    EXPECT_STREQ("oe12", name);
    code_column_name(59, name, sizeof name);
    EXPECT_STREQ("num2", name);
}

TEST_F(LetterCoding, Refusals)
{
    add_strings("", "w", {"ab"});
    add_ints("", "n", {1});
    add_floats("bad", "x0a", {0});
    add_ints("ints", "a1", {0});
    create_data_frame(sys(), "empty");
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"codetext -f missing -dout c", ERR_NOT_FOUND},
        {"codetext -f n -dout c", ERR_TYPE_OR_USAGE},
        {"codetext -f w -dout c -din bad", ERR_BAD_FIELD_NAME},
        {"codetext -f w -dout c -din ints", ERR_DATA_TYPES},
        {"codetext -f w -dout c -din empty", ERR_LENGTH_MISMATCH},
        {"codetext -f w -dout c -din missing", ERR_NOT_FOUND},
        {"codetext -f w -dout n", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // All the refused lines but the last aimed at c, so nothing may be left under that name.
    EXPECT_FALSE(exists("c"));
}

TEST_F(LetterCoding, WeightsToInitials)
{
    // Row by row, fields go in order of falling weight and small ones drop out: 0.9 and 0.5 give
    // 'ca' while 0.03 is left out, and 0.04 alone gives an empty string. The cut lies between 0.04
    // and 0.06.
    add_floats("m", "a1", {0.5f, 0.0f, 0.06f, 0.04f});
    add_floats("m", "b1", {0.03f, 0.0f, 0.06f, 0.0f});
    add_floats("m", "c1", {0.9f, 0.0f, 0.2f, 0.0f});
    ASSERT_EQ(0, run("weight2str -d m -fout out.s"));
    EXPECT_EQ((strings{"ca", "", "cab", ""}), strings_at("out.s"));  // ties: the first field
    int usage = 0;
    EXPECT_EQ(0, get_entry_data(sys(), "out", nullptr, &usage, nullptr, nullptr));
    EXPECT_EQ(USAGE_DATA, usage);

    // Seventy fields qualify, yet the string stops at 63 initials.
    for (int k = 0; k < 70; k++)
        add_floats("wide", ("f" + std::to_string(k)).c_str(), {1.0f});
    ASSERT_EQ(0, run("weight2str -d wide -fout ws"));
    EXPECT_EQ(std::string(63, 'f'), strings_at("ws").at(0));

    add_ints("ints", "a1", {1});
    create_data_frame(sys(), "empty");
    EXPECT_EQ(ERR_DATA_TYPES, run("weight2str -d ints -fout x"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("weight2str -d empty -fout x"));
    EXPECT_EQ(ERR_NOT_FOUND, run("weight2str -d missing -fout x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("weight2str -d m -fout out.s"));
}

}  // namespace
}  // namespace ril

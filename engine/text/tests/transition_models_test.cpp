// "codeprob", "textprob", "text3dprob", "condprob", "probent", "condent":
// transition models of letters and codes, and their entropies.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_host.h"
#include "text/text_module.h"
#include "text/transition_models.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using names = std::vector<std::string>;

// Checks the models that count which symbol or code follows which, and the entropies taken from
// such tables. The letter models read a word as a path that starts and ends at the symbol "space";
// condprob does the same for integer codes with a marker one above the highest code read. Tests
// add small inputs, run a command line and compare the output fields with fractions that can be
// worked out by hand. The failure tests also check that a refused line leaves no output entry.
class TransitionModels : public FieldHost {
protected:
    TransitionModels() : FieldHost(text_commands, 0) {}

    floats field(const std::string &path) { return floats_at(path.c_str()); }

    // A vector of n zeros with the given (index, value) pairs.
    static floats row_of(std::size_t n, std::initializer_list<std::pair<int, float>> cells)
    {
        floats v(n, 0.0f);
        // A repeated index keeps its last value, and an index must be below n because nothing
        // checks it here.
        for (const auto &[k, value] : cells)
            v[static_cast<std::size_t>(k)] = value;
        return v;
    }
};

// Upper and lower case share a symbol, also for the three letters beyond z. A blank inside a word
// maps to 30, not to 31: in the models, "space" is the word boundary and not the blank character.
TEST_F(TransitionModels, SymbolsSplitTheOtherCharacters)
{
    const struct {
        int c;
        int symbol;
    } cases[] = {
        {'a', 0},   {'Z', 25}, {229, 26}, {197, 26}, {228, 27}, {196, 27}, {246, 28}, {214, 28},
        {'7', 29},  {233, 29}, {255, 29},  // digits and other Latin-1 letters: "num"
        {'-', 30},  {' ', 30}, {215, 30}, {247, 30}, {1, 30},  // not word characters: "punct"
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.symbol, transition_symbol(static_cast<unsigned char>(c.c))) << c.c;
    EXPECT_STREQ("oe", transition_symbol_name(28));
    EXPECT_STREQ("num", transition_symbol_name(29));
    EXPECT_STREQ("punct", transition_symbol_name(30));
    EXPECT_STREQ("space", transition_symbol_name(31));
}

// The field names the current symbol and the position in its row is the next one. A row holds
// counts divided by their sum, so it adds up to 1, or stays all zero when the symbol never occurs.
TEST_F(TransitionModels, TextprobRowsAreNextSymbolDistributions)
{
    add_strings("", "w", {"ab"});
    ASSERT_EQ(0, run("textprob -f w -dout tp"));
    const names fields = members_of("tp");
    ASSERT_EQ(32u, fields.size());
    EXPECT_EQ("a", fields[0]);
    EXPECT_EQ("space", fields[31]);
    // The word ab is the path space, a, b, space, so three rows hold a single 1: space leads to a
    // (0), a to b (1) and b back to space (31). The other 29 rows are zero.
    for (int i = 0; i < 32; i++) {
        const floats row = field("tp." + fields[static_cast<std::size_t>(i)]);
        floats want(32, 0.0f);
        if (i == 31)
            want[0] = 1.0f;
        if (i == 0)
            want[1] = 1.0f;
        if (i == 1)
            want[31] = 1.0f;
        EXPECT_EQ(want, row) << fields[static_cast<std::size_t>(i)];
    }

    // A hyphen is "punct", a digit "num"; counts are summed over the words.
    add_strings("", "v", {"a-1", "a"});
    // In these words a is followed once by the hyphen and once by the word's end, hence 0.5 and
    // 0.5. Both words start with a, so the row of space has 2/2 = 1 at a.
    ASSERT_EQ(0, run("textprob -f v -dout t2"));
    EXPECT_EQ(row_of(32, {{30, 0.5f}, {31, 0.5f}}), field("t2.a"));
    EXPECT_EQ(row_of(32, {{29, 1.0f}}), field("t2.punct"));
    EXPECT_EQ(row_of(32, {{31, 1.0f}}), field("t2.num"));
    EXPECT_EQ(row_of(32, {{0, 1.0f}}), field("t2.space"));
}

// Here a field is a pair of symbols and its items are the words. An item is the pair's count in
// that word divided by the count of the first symbol there: aa has the steps a to a and a to
// space, so each gets 1/2, while a_b is 0 for it.
TEST_F(TransitionModels, CodeprobKeepsThePairsSomeWordUses)
{
    add_strings("", "w", {"aa", "ab"});
    ASSERT_EQ(0, run("codeprob -f w -dout cp"));
    EXPECT_EQ((names{"a_a", "a_b", "a_space", "b_space", "space_a"}), members_of("cp"));
    EXPECT_EQ((floats{0.5f, 0.0f}), field("cp.a_a"));
    EXPECT_EQ((floats{0.0f, 1.0f}), field("cp.a_b"));
    EXPECT_EQ((floats{0.5f, 0.0f}), field("cp.a_space"));
    EXPECT_EQ((floats{0.0f, 1.0f}), field("cp.b_space"));
    EXPECT_EQ((floats{1.0f, 1.0f}), field("cp.space_a"));

    // Rows are per word: 'aba' has a -> b and a -> space once each.
    add_strings("", "v", {"aba", "Z"});
    // A capital is folded, so Z appears in the field names as z. A word without the first symbol
    // of a pair gets 0, as Z does in a_b.
    ASSERT_EQ(0, run("codeprob -f v -dout c2"));
    EXPECT_EQ((floats{0.5f, 0.0f}), field("c2.a_b"));
    EXPECT_EQ((floats{0.5f, 0.0f}), field("c2.a_space"));
    EXPECT_EQ((floats{0.0f, 1.0f}), field("c2.z_space"));
    EXPECT_EQ((floats{0.0f, 1.0f}), field("c2.space_z"));
}

TEST_F(TransitionModels, EmptyAndNullWords)
{
    // An empty word (and a null item, read as one) is one step from "space"
    // to "space" in the first-order models and nothing in the second-order one.
    add_strings("", "w", {"", std::nullopt});
    ASSERT_EQ(0, run("codeprob -f w -dout cp -aout cpa"));
    EXPECT_EQ((names{"space_space"}), members_of("cp"));
    EXPECT_EQ((floats{1.0f, 1.0f}), field("cp.space_space"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("cpa"));
    ASSERT_EQ(0, run("textprob -f w -dout tp"));
    EXPECT_EQ(row_of(32, {{31, 1.0f}}), field("tp.space"));
    // A second-order step needs three symbols in a row, and an empty word has just the two
    // boundaries, so all 1024 rows stay zero.
    ASSERT_EQ(0, run("text3dprob -f w -dout t3"));
    for (const std::string &f : members_of("t3"))
        ASSERT_EQ(floats(32, 0.0f), field("t3." + f)) << f;
}

// A field name holds the previous and the current symbol as two digits each, and the position in
// the row is the next symbol. The divisor is the count of the previous symbol alone, not of the
// pair.
TEST_F(TransitionModels, SecondOrderCellsShareTheirPreviousSymbolsCount)
{
    add_strings("", "w", {"ab", "ac"});
    ASSERT_EQ(0, run("text3dprob -f w -dout t3"));
    const names fields = members_of("t3");
    ASSERT_EQ(1024u, fields.size());
    EXPECT_EQ("f0000", fields[0]);
    EXPECT_EQ("f3104", fields[31 * 32 + 4]);
    EXPECT_EQ("f3131", fields[1023]);
    // The 32 x 32 slice of "space" sums to 1 over both current symbols' rows.
    EXPECT_EQ(row_of(32, {{1, 0.5f}, {2, 0.5f}}), field("t3.f3100"));
    // The symbol a is the previous one twice, once before b and once before c, so each of these
    // cells is 1/2. Dividing by the count of the pair a, b would give 1 instead.
    EXPECT_EQ(row_of(32, {{31, 0.5f}}), field("t3.f0001"));
    EXPECT_EQ(row_of(32, {{31, 0.5f}}), field("t3.f0002"));
    EXPECT_EQ(floats(32, 0.0f), field("t3.f0101"));

    add_strings("", "one", {"x"});
    ASSERT_EQ(0, run("text3dprob -f one -dout t4"));
    EXPECT_EQ(row_of(32, {{31, 1.0f}}), field("t4.f3123"));
}

// The lengths 1 and 4 average 2.5, which must come out as 3 in all three words.
TEST_F(TransitionModels, AverageLengthIsRoundedHalfUp)
{
    add_strings("", "w", {"a", "abcd"});
    const char *words[] = {"codeprob", "textprob", "text3dprob"};
    for (const char *word : words) {
        const std::string out = std::string("avg_") + word;
        ASSERT_EQ(0, run((std::string(word) + " -f w -dout m_" + word + " -aout st." + out).c_str())) << word;
        EXPECT_EQ((std::vector<int32_t>{3}), ints_at(("st." + out).c_str())) << word;
    }
    // Naming st.avg_codeprob as output made the frame st as well, and the later words added their
    // fields to it.
    EXPECT_EQ(USAGE_DATA, find("st")->usage);

    // No words at all: the average is 0 and the models are made as on any input.
    add_strings("", "none", {});
    // With no words there is nothing to divide by, and the run must still succeed. codeprob then
    // has no pairs and so no fields, while the other two keep their fixed set of fields.
    ASSERT_EQ(0, run("codeprob -f none -dout c0 -aout a0"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("a0"));
    EXPECT_TRUE(members_of("c0").empty());
    ASSERT_EQ(0, run("textprob -f none -dout t0 -aout a1"));
    EXPECT_EQ(floats(32, 0.0f), field("t0.space"));
    ASSERT_EQ(0, run("text3dprob -f none -dout s0 -aout a2"));
    EXPECT_EQ(1024u, members_of("s0").size());
}

TEST_F(TransitionModels, LetterModelFailures)
{
    add_strings("", "w", {"ab"});
    add_floats("", "x", {1.0f});
    create_data_frame(sys(), "taken");
    const char *words[] = {"codeprob", "textprob", "text3dprob"};
    for (const char *word : words) {
        const std::string w(word);
        EXPECT_EQ(ERR_ENTRY_EXISTS, run((w + " -f w -dout taken").c_str())) << word;
        // Both names are wrong here, and the code shows that the output name is checked before the
        // input is looked up.
        EXPECT_EQ(ERR_ENTRY_EXISTS, run((w + " -f missing -dout taken").c_str())) << word;
        EXPECT_EQ(ERR_NOT_FOUND, run((w + " -f missing -dout m").c_str())) << word;
        EXPECT_EQ(ERR_TYPE_OR_USAGE, run((w + " -f x -dout m").c_str())) << word;
        // Looked at inside the loop, so that an entry left by one word is not met first by the
        // next.
        EXPECT_FALSE(exists("m"));
    }
    EXPECT_TRUE(members_of("taken").empty());
}

// The highest code is 2, so the marker is 3 and the path is 3, 0, 2, 2, 3. From 2 it goes once to
// 2 and once to 3, hence 0.5 each; code 1 is never used but still has its field, all zero.
TEST_F(TransitionModels, CondprobOverOneSequence)
{
    add_ints("", "c", {0, 2, 2});
    ASSERT_EQ(0, run("condprob -f c -dout m -aout ignored"));
    EXPECT_EQ((names{"p0", "p1", "p2", "p3"}), members_of("m"));
    EXPECT_EQ((floats{0, 0, 1, 0}), field("m.p0"));
    EXPECT_EQ((floats{0, 0, 0, 0}), field("m.p1"));
    EXPECT_EQ((floats{0, 0, 0.5f, 0.5f}), field("m.p2"));
    EXPECT_EQ((floats{1, 0, 0, 0}), field("m.p3"));
    EXPECT_FALSE(exists("ignored"));  // -aout belongs to -c
}

// Each class is a path of its own through the codes of its members, with the marker at both ends.
// Class x reads 2, 1, 0, 2 and class y reads 2, 1, 2, so code 1 leads once to 0 and once to the
// marker.
TEST_F(TransitionModels, CondprobOverClasses)
{
    // Codes 5 is no member's: the range comes from the members' codes.
    add_ints("", "c", {1, 0, 1, 5});
    add_class("cl", "x", {0, 1});
    add_class("cl", "y", {2});
    ASSERT_EQ(0, run("condprob -f c -c cl -dout m -aout st.size"));
    EXPECT_EQ((names{"p0", "p1", "p2"}), members_of("m"));
    EXPECT_EQ((floats{0, 0, 1}), field("m.p0"));
    EXPECT_EQ((floats{0.5f, 0, 0.5f}), field("m.p1"));
    EXPECT_EQ((floats{0, 1, 0}), field("m.p2"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st.size"));  // (3 + 1) / 2

    // An empty class is a sequence from the marker straight back to it.
    add_class("c2", "x", {1});
    add_class("c2", "y", {});
    ASSERT_EQ(0, run("condprob -f c -c c2 -dout m2 -aout a2"));
    EXPECT_EQ((names{"p0", "p1"}), members_of("m2"));
    // The marker 1 goes to 0 for class x and straight to itself for the empty class y, hence one
    // half each.
    EXPECT_EQ((floats{0.5f, 0.5f}), field("m2.p1"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("a2"));  // (1 + 1) / 2
}

// Covers the limits on both codes and members. A single code is too short a sequence, the code
// 16383 is refused although the field has just two items, and member 3 lies past the items 0 to 2
// of ok. Classes with no members at all give the same code as a field that is too short.
TEST_F(TransitionModels, CondprobFailures)
{
    add_ints("", "one", {3});
    add_ints("", "neg", {1, -1});
    add_ints("", "big", {0, 16383});
    add_ints("", "ok", {0, 1, 2});
    add_floats("", "fl", {0.0f, 1.0f});
    create_cldata(sys(), "noclasses");
    add_class("empty", "x", {});
    add_class("outside", "x", {0, 3});
    add_class("negmember", "x", {-1});
    add_class("negcode", "x", {1});
    create_data_frame(sys(), "taken");
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"condprob -f one -dout m", ERR_LENGTH_MISMATCH},
        {"condprob -f neg -dout m", ERR_BAD_FIELD_VALUE},
        {"condprob -f big -dout m", ERR_LENGTH_MISMATCH},
        {"condprob -f fl -dout m", ERR_TYPE_OR_USAGE},
        {"condprob -f missing -dout m", ERR_NOT_FOUND},
        {"condprob -f ok -dout taken", ERR_ENTRY_EXISTS},
        {"condprob -f ok -c noclasses -dout m", ERR_LENGTH_MISMATCH},
        {"condprob -f ok -c empty -dout m", ERR_LENGTH_MISMATCH},
        {"condprob -f ok -c outside -dout m", ERR_CLASS_INDEX},
        {"condprob -f ok -c negmember -dout m", ERR_CLASS_INDEX},
        {"condprob -f ok -c missing -dout m", ERR_NOT_FOUND},
        {"condprob -f neg -c negcode -dout m", ERR_BAD_FIELD_VALUE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("m"));
    // A negative code outside every class is not read.
    add_class("first", "x", {0});
    // The one member has code 1, so the marker is 2 and there are three fields. With -c a single
    // code is enough, unlike the plain run on a field of one item.
    ASSERT_EQ(0, run("condprob -f neg -c first -dout m"));
    EXPECT_EQ((names{"p0", "p1", "p2"}), members_of("m"));
}

// probent sums -p * log2(p) over all cells, so two halves give 0.5 + 0.5 = 1.
TEST_F(TransitionModels, Entropies)
{
    add_floats("half", "p", {0.5f, 0.5f});
    ASSERT_EQ(0, run("probent -d half -fout h.e"));
    EXPECT_EQ((floats{1.0f}), field("h.e"));
    EXPECT_EQ(USAGE_DATA, find("h")->usage);

    add_floats("joint", "r0", {0.25f, 0.25f});
    // The zero cell must add nothing, since 0 times log2(0) is not a number in floating point. The
    // remaining cells give probent 0.5 + 0.5 + 0.5 = 1.5, while condent gives 1 on the same frame.
    add_floats("joint", "r1", {0.5f, 0.0f});
    ASSERT_EQ(0, run("condent -d joint -fout ce"));
    EXPECT_EQ((floats{1.0f}), field("ce"));
    ASSERT_EQ(0, run("probent -d joint -fout pe"));
    EXPECT_EQ((floats{1.5f}), field("pe"));

    // probent takes every field over its own length; condent needs one length.
    add_floats("ragged", "a", {0.5f});
    void *data = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_FLOAT, 2, &data));
    static_cast<float *>(data)[0] = 0.25f;
    static_cast<float *>(data)[1] = 0.25f;
    // Field b has two items beside the single one of a. The three values are those of the joint
    // frame without its zero, so probent gives 1.5 again.
    ASSERT_EQ(0, insert_entry(sys(), "ragged.b", TYPE_FLOAT, USAGE_FIELD, 2, data));
    ASSERT_EQ(0, run("probent -d ragged -fout re"));
    EXPECT_EQ((floats{1.5f}), field("re"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("condent -d ragged -fout x"));

    add_ints("ints", "k", {1});
    create_data_frame(sys(), "empty");
    // The ERR_ENTRY_EXISTS case relies on ce, which the condent run above has made, so that run
    // must stay before this table.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"probent -d empty -fout x", ERR_NO_FIELDS},
        {"condent -d empty -fout x", ERR_NO_FIELDS},
        {"probent -d ints -fout x", ERR_DATA_TYPES},
        {"condent -d ints -fout x", ERR_DATA_TYPES},
        {"probent -d missing -fout x", ERR_NOT_FOUND},
        {"probent -d half -fout ce", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("x"));
}

}  // namespace
}  // namespace ril

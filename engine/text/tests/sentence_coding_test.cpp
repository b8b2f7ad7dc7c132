// "codesent", "nlargest", "scalecod", "idf" and "matchrec": document
// codings and record statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "testing/field_host.h"
#include "text/text_module.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using floats = std::vector<float>;
using names = std::vector<std::string>;

// Runs text commands as command lines on small named fields and compares the fields they leave
// behind, or the code they return, with values worked out by hand or by a plain reference loop. A
// test first puts its input into the namespace through the fixture's add_ helpers, then calls run,
// then reads results back by dotted name such as "sc.A_0". The larger tests draw their data from
// the fixture's own number stream, so the order of draws is part of the data. The refusal tests
// walk a table of lines and codes and also look at which outputs exist afterwards.
class SentenceCoding : public FieldHost {
protected:
    SentenceCoding() : FieldHost(text_commands, 0) {}

    // A small deterministic stream: many ties on purpose.
    uint32_t next_number()
    {
        // Unsigned arithmetic wraps modulo 2^32, so the stream is the same on each run. From state
        // 7 the first step gives 3429651764; shifted right by 16 that is 52332, and the mask
        // leaves 19564. Results lie in 0..32767.
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) & 0x7fff;
    }

private:
    // GoogleTest builds a new fixture object for each test, so the stream starts again from 7 and
    // one test's draws do not shift another's.
    uint32_t state_ = 7;
};

// ---- codesent ---------------------------------------------------------------------

TEST_F(SentenceCoding, CodesentByDistanceFromTheSentenceEnd)
{
    // Categories: A holds 0 and 1, B holds 0, 2 and 4 (B goes to layer 1: A
    // has code 0 on layer 0). Sentence 0 meets A at position 1 of 4, B at
    // 2 and again at 3; sentence 1 is code 0 alone; sentence 2 meets A
    // twice, so A's second slot fills.
    add_class("cat", "A", {0, 1});
    // Code 0 is in both categories, so the one-code sentence s1 must score 1.0 in A_0 and in B_0
    // alike.
    add_class("cat", "B", {0, 2, 4});
    add_class("sen", "s0", {3, 1, 2, 4});
    add_class("sen", "s1", {0});
    add_class("sen", "s2", {1, 1});
    // The value of a code at position i of n is 1 - i/n: in s0, code 1 at position 1 of 4 gives
    // 0.75, and codes 2 and 4 give B 0.5 and 0.25. Code 3 is in no category but still takes up
    // position 0. The -din name is not created here, and the command succeeds all the same.
    ASSERT_EQ(0, run("codesent -c1 sen -c2 cat -dout sc -din ignored"));
    EXPECT_EQ((names{"A_0", "A_1", "B_0", "B_1"}), members_of("sc"));
    EXPECT_EQ((floats{0.75f, 1.0f, 1.0f}), floats_at("sc.A_0"));
    // The number after the underscore counts repeated meetings within one sentence. Only s2 meets
    // A twice, the second time at position 1 of 2, hence 0.5; the other sentences hold 0.
    EXPECT_EQ((floats{0.0f, 0.0f, 0.5f}), floats_at("sc.A_1"));
    EXPECT_EQ((floats{0.5f, 1.0f, 0.0f}), floats_at("sc.B_0"));
    EXPECT_EQ((floats{0.25f, 0.0f, 0.0f}), floats_at("sc.B_1"));
    EXPECT_EQ(USAGE_DATA, find("sc")->usage);
}

TEST_F(SentenceCoding, CodesentBinaryWritesEverySlotZeroAndTheIndex)
{
    add_class("cat", "A", {0, 1});
    add_class("cat", "B", {0, 2});
    // Three categories share code 0, which needs three layers. The code 7 also widens the accepted
    // range, so that code 5 in s0 is ignored and not refused.
    add_class("cat", "C", {0, 7});
    add_class("sen", "s0", {5, 1, 1});
    add_class("sen", "s1", {});
    add_class("sen", "s2", {2, 0});
    add_floats("out", "x", {0, 0, 0});
    // With -bin a meeting is written as 1 whatever its position, and s0 meeting A twice adds no
    // A_1 field.
    ASSERT_EQ(0, run("codesent -c1 sen -c2 cat -dout sc -bin -inds out.first"));
    EXPECT_EQ((names{"A_0", "B_0", "C_0"}), members_of("sc"));
    EXPECT_EQ((floats{1, 0, 1}), floats_at("sc.A_0"));
    EXPECT_EQ((floats{0, 0, 1}), floats_at("sc.B_0"));
    EXPECT_EQ((floats{0, 0, 1}), floats_at("sc.C_0"));  // met only through code 0
    // s0 first meets a category at position 1, after the unmatched 5, and s2 at position 0. The
    // empty s1 meets none and gets 1073741824, which is 2^30.
    EXPECT_EQ((ints{1, 1073741824, 0}), ints_at("out.first"));
}

TEST_F(SentenceCoding, CodesentStepLooksAtTheFirstTenCodes)
{
    // A at positions 0, 2 and 10; a code beyond the range at 11 is not
    // looked at either. B at position 9 gets 0.1; code 4 is in no category.
    add_class("cat", "A", {0, 1});
    add_class("cat", "B", {0, 2});
    add_class("cat", "C", {0, 5});
    add_class("sen", "s0", {1, 4, 1, 4, 4, 4, 4, 4, 4, 2, 1, 99});
    ASSERT_EQ(0, run("codesent -c1 sen -c2 cat -dout sc -step -inds ix"));
    // C is never met, so it has no field at all, and the code 1 at position 10 adds no A_2.
    EXPECT_EQ((names{"A_0", "A_1", "B_0"}), members_of("sc"));
    EXPECT_FLOAT_EQ(1.0f, floats_at("sc.A_0")[0]);
    // With -step the value drops by 0.1 for each position whatever the sentence length: position 2
    // gives 0.8 and position 9 gives 0.1. Divided by the 12 codes of this sentence, position 2
    // would give about 0.83 instead.
    EXPECT_FLOAT_EQ(0.8f, floats_at("sc.A_1")[0]);
    EXPECT_FLOAT_EQ(0.1f, floats_at("sc.B_0")[0]);
    EXPECT_EQ((ints{1}), ints_at("ix"));
}

TEST_F(SentenceCoding, CodesentStopsAfterEightSlots)
{
    add_class("cat", "A", {0, 1});
    add_class("sen", "s0", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // Ten meetings fill slots 0 to 7; the last two are dropped without an error.
    ASSERT_EQ(0, run("codesent -c1 sen -c2 cat -dout sc"));
    ASSERT_EQ(8u, members_of("sc").size());
    EXPECT_EQ("A_7", members_of("sc")[7]);
    EXPECT_FLOAT_EQ(0.3f, floats_at("sc.A_7")[0]);  // position 7 of 10
}

TEST_F(SentenceCoding, CodesentRefusals)
{
    const struct {
        std::vector<ints> categories;
        std::vector<ints> sentences;
        int code;
        bool dout_made;
    } cases[] = {
        {{{0, 1}}, {}, ERR_LENGTH_MISMATCH, false},                  // no sentences
        {{{1, 2}}, {{1}}, ERR_CLASS_TYPE, false},                    // no member equal to 0
        {{{0, -1}}, {{0}}, ERR_CLASS_TYPE, false},                   // a negative category code
        {{{0, 1}, {1}}, {{1}}, ERR_CLASS_TYPE, false},               // code 1 needs a second layer, Z is 1
        // The layer index is never reset: C needs layer 2 although layer 0
        // is free at code 2.
        {{{0, 1}, {0, 2}, {2}}, {{1}}, ERR_CLASS_TYPE, false},
        {{{0, 1}}, {{0, 2}}, ERR_CLASS_INDEX, true},                 // a code not below V
        {{{0, 1}}, {{-1}}, ERR_CLASS_INDEX, true},                   // a code below 0
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each case needs names of its own, because cldata from earlier cases stays in the
        // namespace and so does the output of a case refused late.
        const std::string cat = "cat" + std::to_string(n);
        const std::string sen = "sen" + std::to_string(n);
        const std::string line = "codesent -c1 " + sen + " -c2 " + cat + " -dout sc" + std::to_string(n);
        n++;
        for (size_t k = 0; k < c.categories.size(); k++)
            add_class(cat.c_str(), ("c" + std::to_string(k)).c_str(), c.categories[k]);
        // add_class is not called for an empty list, so the frame is made by hand. Otherwise the
        // line would fail with "not found" and not with the length error under test.
        if (c.sentences.empty()) {
            ASSERT_EQ(0, create_cldata(sys(), sen.c_str()));
        }
        for (size_t k = 0; k < c.sentences.size(); k++)
            add_class(sen.c_str(), ("s" + std::to_string(k)).c_str(), c.sentences[k]);
        EXPECT_EQ(c.code, run(line.c_str())) << line;
        // n has already moved on, so n - 1 is this case's number. Faults in the categories are
        // found before the output is made; a bad sentence code is found only while the output is
        // being filled.
        EXPECT_EQ(c.dout_made, exists("sc" + std::to_string(n - 1))) << line;
        if (c.dout_made) {  // dout stays: a rerun finds it
            // The sentence code is still bad on the rerun, so this answer also shows that the
            // existing output is noticed before the codes are read.
            EXPECT_EQ(ERR_ENTRY_EXISTS, run(line.c_str())) << line;
        }
    }
    EXPECT_EQ(ERR_NOT_FOUND, run("codesent -c1 nosuch -c2 cat -dout x"));
}

// ---- nlargest ---------------------------------------------------------------------

// The rule as written, one record at a time: first place free or smaller.
ints reference_largest(const std::vector<floats> &keys, const std::vector<bool> &candidate, int nn)
{
    // key and field run in parallel: key[p] is the value that put field number field[p] in place
    // p. Both must be changed together.
    std::vector<float> key;
    ints field;
    for (size_t k = 0; k < keys.size(); k++) {
        if (!candidate[k])
            continue;
        // An equal key does not count as smaller, so a later field goes behind an earlier one of
        // the same value. Comparisons with NaN are false: a new NaN goes to the end, and a larger
        // value does not take the place of a NaN already there.
        size_t p = 0;
        while (p < field.size() && !(key[p] < keys[k][0]))
            p++;
        // The list is full and holds nothing smaller, so this field is left out.
        if (p == static_cast<size_t>(nn))
            continue;
        // Inserting into a full list makes it one too long for a moment, and the last place is
        // then dropped. With nn = 2 and keys 1, 3, 9 the list goes {0}, {1, 0}, {2, 1}.
        key.insert(key.begin() + static_cast<long>(p), keys[k][0]);
        field.insert(field.begin() + static_cast<long>(p), static_cast<int32_t>(k));
        if (field.size() > static_cast<size_t>(nn)) {
            key.pop_back();
            field.pop_back();
        }
    }
    // Unused places become 0, which reads the same as field number 0; callers cannot tell the two
    // apart.
    field.resize(static_cast<size_t>(nn), 0);
    return field;
}

TEST_F(SentenceCoding, NlargestKeepsTheEarlierOfEqualKeys)
{
    add_floats("d", "a", {9, 1, 5, 0.2f});
    add_floats("d", "b", {3, 3, 5, 0.7f});
    add_floats("d", "c", {1, 9, 5, 0.1f});
    ASSERT_EQ(0, run("nlargest -d d -cout top -nn 2"));
    // There is one class per record, named by its record number, and its members are field
    // numbers, best first.
    EXPECT_EQ((names{"0", "1", "2", "3"}), members_of("top"));
    EXPECT_EQ(USAGE_CLDATA, find("top")->usage);
    EXPECT_EQ((ints{0, 1}), ints_at("top.0"));
    // Record 1 reads 1, 3, 9 across a, b and c, so c (2) comes before b (1). Record 2 is 5 in all
    // three fields, and the two earliest win.
    EXPECT_EQ((ints{2, 1}), ints_at("top.1"));
    EXPECT_EQ((ints{0, 1}), ints_at("top.2"));
    EXPECT_EQ((ints{1, 0}), ints_at("top.3"));

    // With weights, the fields above the threshold ordered by weight; a
    // free place holds 0.
    add_floats("", "w", {1, 3, 2});
    ASSERT_EQ(0, run("nlargest -d d -f w -thres 0.5 -cout wt -nn 2"));
    EXPECT_EQ((ints{1, 2}), ints_at("wt.0"));  // all pass: b and c weigh most
    EXPECT_EQ((ints{1, 2}), ints_at("wt.1"));
    EXPECT_EQ((ints{1, 2}), ints_at("wt.2"));
    EXPECT_EQ((ints{1, 0}), ints_at("wt.3"));  // only b is above 0.5
}

TEST_F(SentenceCoding, NlargestMatchesTheRuleOverManyRecords)
{
    // More records than one block (and not a whole number of blocks),
    // values with many ties and a few NaNs.
    const int records = 2101;
    const int fields = 23;
    std::vector<floats> columns(fields, floats(records));
    // A second number is drawn only when the value is not NaN, so changing the 97 shifts all the
    // data after it. Six possible values over 23 fields guarantee ties in each record.
    for (auto &column : columns)
        for (float &v : column)
            v = next_number() % 97 == 0 ? std::nanf("") : static_cast<float>(next_number() % 6);
    floats weight(fields);
    for (float &v : weight)
        v = static_cast<float>(next_number() % 4);
    for (int k = 0; k < fields; k++)
        add_floats("d", ("f" + std::to_string(k)).c_str(), columns[static_cast<size_t>(k)]);
    add_floats("", "w", weight);
    ASSERT_EQ(0, run("nlargest -d d -cout top -nn 5"));
    // Values are whole numbers, so 2.5 splits them into 0 to 2 and 3 to 5 with none on the
    // threshold. A NaN is not above it and is no candidate.
    ASSERT_EQ(0, run("nlargest -d d -cout wt -nn 4 -f w -thres 2.5"));
    for (int r = 0; r < records; r++) {
        // The reference takes one key list per field, so each record is turned into 23 lists of a
        // single key.
        std::vector<floats> by_value(fields);
        std::vector<floats> by_weight(fields);
        std::vector<bool> all(fields, true);
        std::vector<bool> above(fields);
        for (int k = 0; k < fields; k++) {
            by_value[static_cast<size_t>(k)] = {columns[static_cast<size_t>(k)][static_cast<size_t>(r)]};
            by_weight[static_cast<size_t>(k)] = {weight[static_cast<size_t>(k)]};
            above[static_cast<size_t>(k)] = columns[static_cast<size_t>(k)][static_cast<size_t>(r)] > 2.5f;
        }
        const std::string name = std::to_string(r);
        // ASSERT ends the test at the first differing record; EXPECT could print thousands of
        // failures from one cause.
        ASSERT_EQ(reference_largest(by_value, all, 5), ints_at(("top." + name).c_str())) << r;
        ASSERT_EQ(reference_largest(by_weight, above, 4), ints_at(("wt." + name).c_str())) << r;
    }
}

TEST_F(SentenceCoding, NlargestRefusals)
{
    add_floats("d", "a", {1, 2});
    add_floats("d", "b", {3, 4});
    add_ints("di", "a", {1, 2});
    add_floats("empty", "a", {});
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    // Weights go one to a field, and d has two fields, so w3 is too long. wi has the right length
    // but holds integers, and that is answered with the length code too.
    add_floats("", "w3", {1, 2, 3});
    add_ints("", "wi", {1, 2});
    add_floats("", "w2", {1, 2});
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"nlargest -d none -cout c -nn 1", ERR_NO_FIELDS},
        {"nlargest -d empty -cout c -nn 1", ERR_LENGTH_MISMATCH},
        {"nlargest -d d -cout c -nn 0", ERR_LENGTH_MISMATCH},
        {"nlargest -d d -cout c -nn 3", ERR_LENGTH_MISMATCH},  // more places than fields
        {"nlargest -d d -cout c -nn -1", ERR_BAD_PARAMETERS},  // -1 is "not given"
        {"nlargest -d di -cout c -nn 1", ERR_DATA_TYPES},
        {"nlargest -d d -f w3 -thres 0 -cout c -nn 1", ERR_LENGTH_MISMATCH},
        {"nlargest -d d -f wi -thres 0 -cout c -nn 1", ERR_LENGTH_MISMATCH},
        {"nlargest -d d -f nosuch -thres 0 -cout c -nn 1", ERR_NOT_FOUND},
        {"nlargest -d nosuch -cout c -nn 1", ERR_NOT_FOUND},
        {"nlargest -d d -f w2 -thres 0 -cout w2 -nn 1", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // None of the refused lines may leave its output class frame behind.
    EXPECT_FALSE(exists("c"));
}

// ---- scalecod and idf ---------------------------------------------------------------

TEST_F(SentenceCoding, ScalecodInPlaceOrIntoACopy)
{
    add_floats("d", "a", {0, 2, 4});
    add_floats("d", "b", {-1, 1, 0});
    // The frame m must exist beforehand, since -maxout does not create the parent of its field.
    // Its one record matches the single maximum stored.
    add_floats("m", "x", {0});
    // A value v above 0 becomes base + range * v / max, with one maximum, 4, for the whole frame.
    // So 2 becomes 1 + 2 * 2 / 4 = 2, and the 1 in b becomes 1.5, although it is the largest value
    // of its own field.
    ASSERT_EQ(0, run("scalecod -d d -range 2 -base 1 -maxout m.max"));
    EXPECT_EQ((floats{0, 2, 3}), floats_at("d.a"));
    EXPECT_EQ((floats{-1, 1.5f, 0}), floats_at("d.b"));  // values not above 0 stay
    EXPECT_EQ((floats{4}), floats_at("m.max"));

    add_floats("e", "a", {-3, 5, 10});
    add_floats("e", "b", {2.5f, 0, -1});
    // Without -range and -base the result is v / max, here v / 10. In the copy, values not above 0
    // are written as 0, whereas scaling in place leaves them as they were.
    ASSERT_EQ(0, run("scalecod -d e -dout s"));
    EXPECT_EQ((names{"a", "b"}), members_of("s"));
    EXPECT_EQ((floats{0, 0.5f, 1}), floats_at("s.a"));
    EXPECT_EQ((floats{0.25f, 0, 0}), floats_at("s.b"));
    EXPECT_EQ((floats{-3, 5, 10}), floats_at("e.a"));  // the input is left alone
}

TEST_F(SentenceCoding, ScalecodRefusals)
{
    // The largest value is 0, so there is no positive maximum to divide by.
    add_floats("neg", "a", {0, -2});
    add_ints("di", "a", {1});
    add_floats("empty", "a", {});
    add_floats("d", "a", {1});
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"scalecod -d none", ERR_NO_FIELDS},
        {"scalecod -d empty", ERR_LENGTH_MISMATCH},
        {"scalecod -d di", ERR_DATA_TYPES},
        {"scalecod -d neg", ERR_BAD_SAVE_FRAME},
        {"scalecod -d d -dout d", ERR_ENTRY_EXISTS},
        {"scalecod -d d -maxout nof.max", ERR_NOT_FOUND},  // no parent frames are made
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_EQ((floats{1}), floats_at("d.a"));  // scaled once by the last line
}

TEST_F(SentenceCoding, IdfWeightsAndWeightedCopy)
{
    add_floats("d", "once", {0, 2, 0, 0});
    add_ints("d", "never", {0, -1, 0, 0});
    add_ints("d", "half", {1, 0, 3, 0});
    add_ints("d", "all", {1, 1, 1, 1});
    // The weight is the natural logarithm of records / records with a value above 0. "once" gives
    // ln(4/1) and "half" ln(4/2), while "all" gives ln(1) = 0. "never" has no such record, as -1
    // does not count, and gets 0 where the quotient would divide by zero.
    ASSERT_EQ(0, run("idf -d d -fout w -dout x"));
    const floats w = floats_at("w");
    // The checks below index w directly, so a wrong length must end the test here.
    ASSERT_EQ(4u, w.size());
    EXPECT_FLOAT_EQ(static_cast<float>(std::log(4.0)), w[0]);
    EXPECT_EQ(0.0f, w[1]);
    EXPECT_FLOAT_EQ(static_cast<float>(std::log(2.0)), w[2]);
    EXPECT_EQ(0.0f, w[3]);
    EXPECT_EQ((names{"once", "never", "half", "all"}), members_of("x"));
    EXPECT_EQ((floats{0, 2 * w[0], 0, 0}), floats_at("x.once"));
    EXPECT_EQ((floats{0, 0, 0, 0}), floats_at("x.never"));
    EXPECT_EQ((floats{w[2], 0, 3 * w[2], 0}), floats_at("x.half"));  // the stored weight times the value

    add_strings("s", "t", {"a"});
    add_floats("empty", "a", {});
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    EXPECT_EQ(ERR_DATA_TYPES, run("idf -d s -fout w2"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("idf -d empty -fout w2"));
    EXPECT_EQ(ERR_NO_FIELDS, run("idf -d none -fout w2"));
    EXPECT_EQ(ERR_NOT_FOUND, run("idf -d d -fout nof.w"));  // no parent frames are made
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("idf -d d -fout w2 -dout x"));
    // The line before names a free -fout and a taken -dout; w2 must still be absent, so both
    // outputs are checked before either is made.
    EXPECT_FALSE(exists("w2"));
}

// ---- matchrec -----------------------------------------------------------------------

TEST_F(SentenceCoding, MatchrecMarksTheRecordsHoldingEachPattern)
{
    add_ints("d", "x", {1, 2, 0, -4});
    add_ints("d", "y", {0, 3, 5, 1});
    add_ints("p", "x", {1, 1, 0, -1});
    add_ints("p", "y", {0, 1, 0, 2});
    // Each record of p is one pattern. It asks for the fields where its value is above 0, and a
    // record of d matches if it is nonzero in all of them. The two sides differ on negatives: -4
    // in d counts as present, -1 in p asks for nothing.
    ASSERT_EQ(0, run("matchrec -d1 d -d2 p -dout m -pref q"));
    EXPECT_EQ((names{"q0", "q1", "q2", "q3"}), members_of("m"));
    EXPECT_EQ((ints{1, 1, 0, 1}), ints_at("m.q0"));
    // Pattern 1 asks for x and y. Record 0 lacks y and record 2 lacks x; record 3 passes with -4
    // and 1.
    EXPECT_EQ((ints{0, 1, 0, 1}), ints_at("m.q1"));
    EXPECT_EQ((ints{1, 1, 1, 1}), ints_at("m.q2"));  // a pattern of zeros holds everywhere
    EXPECT_EQ((ints{0, 1, 1, 1}), ints_at("m.q3"));  // only y is positive

    add_floats("fd", "x", {0.5f, 0});
    add_floats("fp", "x", {0.1f});
    // Without -pref the output fields are named by the bare pattern number.
    ASSERT_EQ(0, run("matchrec -d1 fd -d2 fp -dout n"));
    EXPECT_EQ((names{"0"}), members_of("n"));
    EXPECT_EQ((ints{1, 0}), ints_at("n.0"));
}

TEST_F(SentenceCoding, MatchrecOverManyRecordsAndFields)
{
    // 150 is two full words of 64 and 22 records more, so a partly filled last word is covered
    // too.
    const int records = 150;  // crosses 64-record words
    const int fields = 9;
    const int patterns = 12;
    std::vector<ints> data(fields, ints(records));
    std::vector<ints> pattern(fields, ints(patterns));
    // Data is 1 about four times in five and a pattern asks for a field about one time in four. A
    // record then passes a field with a chance near 0.95 and all nine near 0.63, which keeps both
    // answers common.
    for (int k = 0; k < fields; k++) {
        for (int32_t &v : data[static_cast<size_t>(k)])
            v = next_number() % 5 ? 1 : 0;
        for (int32_t &v : pattern[static_cast<size_t>(k)])
            v = next_number() % 4 ? 0 : 1;
        const std::string name = "f" + std::to_string(k);
        add_ints("d", name.c_str(), data[static_cast<size_t>(k)]);
        add_ints("p", name.c_str(), pattern[static_cast<size_t>(k)]);
    }
    ASSERT_EQ(0, run("matchrec -d1 d -d2 p -dout m"));
    for (int b = 0; b < patterns; b++) {
        // Each record starts as a match, and one requested field that is zero clears it, so a
        // pattern asking for nothing keeps all ones.
        ints expected(records, 1);
        for (int a = 0; a < records; a++)
            for (int k = 0; k < fields; k++)
                if (pattern[static_cast<size_t>(k)][static_cast<size_t>(b)] > 0 &&
                    data[static_cast<size_t>(k)][static_cast<size_t>(a)] == 0)
                    expected[static_cast<size_t>(a)] = 0;
        EXPECT_EQ(expected, ints_at(("m." + std::to_string(b)).c_str())) << b;
    }
}

TEST_F(SentenceCoding, MatchrecRefusals)
{
    add_ints("d", "x", {1});
    add_ints("d", "y", {1});
    // One field against the two of d gives the key length error, as does an empty frame given as
    // -d2; the same empty frame as -d1 is answered with "no fields". Further down, "one" also
    // serves as an output name already taken.
    add_ints("one", "x", {1});
    add_floats("fl", "x", {1});
    add_floats("fl", "y", {1});
    // Both sides of the st line have the same type and the same number of fields, so it is refused
    // for holding strings. The fl line is refused because integers meet floats.
    add_strings("st", "x", {"a"});
    add_strings("st", "y", {"b"});
    add_ints("empty", "x", {});
    add_ints("empty", "y", {});
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"matchrec -d1 none -d2 d -dout m", ERR_NO_FIELDS},
        {"matchrec -d1 empty -d2 d -dout m", ERR_LENGTH_MISMATCH},
        {"matchrec -d1 d -d2 empty -dout m", ERR_LENGTH_MISMATCH},
        {"matchrec -d1 d -d2 one -dout m", ERR_KEY_LENGTH},
        {"matchrec -d1 d -d2 none -dout m", ERR_KEY_LENGTH},
        {"matchrec -d1 d -d2 fl -dout m", ERR_DATA_TYPES},
        {"matchrec -d1 st -d2 st -dout m", ERR_DATA_TYPES},
        {"matchrec -d1 d -d2 d -dout one", ERR_ENTRY_EXISTS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("m"));
}

}  // namespace
}  // namespace ril

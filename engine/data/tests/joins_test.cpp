/*
 * Builds small frames and checks what sort, join, ijoin, joinind and uniq leave in the name space.
 * A test adds fields under names such as "d" and "k", runs a command line through run(), then
 * compares the return code, the printed text and the fields or classes it can read back. The join
 * tests share frames from their fixture's SetUp, and a frame made by link_field shares its field
 * with the source frame. The commands mostly refuse an output name that exists, so a test that
 * runs one twice uses a new name or expects the error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_module.h"
#include "data/tests/data_host.h"
#include "data/tests/reference_sort.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

using ints = std::vector<int32_t>;
using names = std::vector<std::string>;

class Sort : public DataHost {};

// Record numbers 0..n-1 in the order the scheme leaves keys.
ints scheme_order(const ints &keys, int direction)
{
    // Sorts record numbers instead of keys, so the result shows where each record went, even among
    // equal keys.
    ints records;
    for (int k = 0; k < static_cast<int>(keys.size()); k++)
        records.push_back(k);
    // The last argument before the comparison is the index of the last record, not the count.
    reference_sort<int32_t>(records, nullptr, 0, static_cast<int>(keys.size()) - 1,
                            [&](const int32_t &a, const int32_t &b) {
                                int32_t x = keys[static_cast<size_t>(a)];
                                int32_t y = keys[static_cast<size_t>(b)];
                                // The sign flips the comparison but leaves a tie at 0, so the
                                // descending order is not simply the ascending one read backwards:
                                // tied records go where the scheme puts them.
                                return direction * (x < y ? -1 : (x > y ? 1 : 0));
                            });
    return records;
}

TEST_F(Sort, InPlaceWithManyTiesFollowsTheScheme)
{
    // The keys run 0, 3, 2, 1 over and over, so each value comes 15 times in 60 records. The ids
    // equal the record numbers and show the order within the ties, which the keys alone could not.
    ints keys;
    ints ids;
    for (int k = 0; k < 60; k++) {
        keys.push_back((k * 7) % 4);
        ids.push_back(k);
    }
    for (int direction : {1, -1}) {
        // The second pass adds the same names again, so the sorted entries of the first must go.
        // On the first pass there is nothing to remove and the result is ignored.
        remove_entry(sys(), "d");
        remove_entry(sys(), "k");
        add_ints("k", "key", keys);
        add_ints("d", "id", ids);
        add_ints("d", "key", keys);
        std::string line = "sort -k k -d d -dout d";
        if (direction < 0)
            line += " -desc";
        ASSERT_EQ(0, run(line.c_str()));
        ints expected = scheme_order(keys, direction);
        EXPECT_EQ(expected, ints_at("d.id")) << line;
        ints sorted_keys;
        for (int32_t r : expected)
            sorted_keys.push_back(keys[static_cast<size_t>(r)]);
        EXPECT_EQ(sorted_keys, ints_at("d.key")) << line;
    }
}

TEST_F(Sort, IntoANewFrameLeavesTheSourceAlone)
{
    // The order of the keys is records 1, 2, 0, which puts the null string in the middle. It must
    // travel with its record and stay null.
    add_ints("d", "key", {3, 1, 2});
    add_strings("d", "name", {"c", "a", std::nullopt});
    ASSERT_EQ(0, run("sort -k d -d d -dout t"));
    EXPECT_EQ((ints{1, 2, 3}), ints_at("t.key"));
    EXPECT_EQ((names{"a", "(null)", "c"}), strings_at("t.name"));
    EXPECT_EQ((ints{3, 1, 2}), ints_at("d.key"));
    // Now that t exists it is refused as a target; an existing target is accepted in the other
    // tests where -dout names the -d frame itself.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("sort -k d -d d -dout t"));
}

TEST_F(Sort, AKeyFrameSharingFieldsWithTheTargetIsReorderedToo)
{
    add_ints("d", "key", {2, 0, 1});
    add_floats("d", "value", {0.2f, 0.0f, 0.1f});
    // k holds a link to d.key, so sorting d reorders the very field the order is read from. The
    // values must still follow the original keys: records 1, 2, 0 give 0.0, 0.1, 0.2.
    ASSERT_EQ(0, create_data_frame(sys(), "k"));
    ASSERT_EQ(0, link_field(sys(), "k", "d.key"));
    ASSERT_EQ(0, run("sort -k k -d d -dout d"));
    EXPECT_EQ((ints{0, 1, 2}), ints_at("d.key"));
    EXPECT_EQ((ints{0, 1, 2}), ints_at("k.key"));
    EXPECT_EQ((std::vector<float>{0.0f, 0.1f, 0.2f}), floats_at("d.value"));
}

TEST_F(Sort, StringKeysSortBytewise)
{
    // Null comes before any text, "B" (byte 66) before "a" (byte 97), and a prefix before the
    // longer string.
    add_strings("d", "s", {"ab", "a", "B", std::nullopt});
    ASSERT_EQ(0, run("sort -k d -d d -dout d"));
    EXPECT_EQ((names{"(null)", "B", "a", "ab"}), strings_at("d.s"));
}

TEST_F(Sort, KeyLengthsAndEmptyFrames)
{
    add_ints("d", "x", {1, 2, 3});
    add_ints("k", "x", {1, 2});
    // Two keys cannot order three records; the call fails before it moves anything.
    EXPECT_EQ(-250, run("sort -k k -d d -dout d"));
    EXPECT_EQ((ints{1, 2, 3}), ints_at("d.x"));
    ASSERT_EQ(0, create_data_frame(sys(), "e"));
    ASSERT_EQ(0, create_data_frame(sys(), "e2"));
    // Two frames without fields agree in length, so this is a success with nothing to do.
    EXPECT_EQ(0, run("sort -k e -d e2 -dout e2"));
    EXPECT_EQ(ERR_NOT_FOUND, run("sort -k none -d d -dout d"));
}

TEST_F(Sort, BadOptionsChangeNothing)
{
    add_ints("d", "x", {2, 1});
    // First an unknown option, then a missing -dout: both fail before a target is made or the
    // source is touched.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("sort -k d -d d -dout t -up"));
    EXPECT_FALSE(exists("t"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("sort -k d -d d"));
    EXPECT_EQ((ints{2, 1}), ints_at("d.x"));
}

class Join : public DataHost {
protected:
    // Keys 1 1 2 against 1 2 2, each frame with its own record numbers.
    void SetUp() override
    {
        DataHost::SetUp();
        add_ints("a", "key", {1, 1, 2});
        add_ints("a", "ra", {0, 1, 2});
        add_ints("b", "key", {1, 2, 2});
        add_strings("b", "rb", {"b0", "b1", "b2"});
        // ka and kb hold the key field alone, so the record fields ra and rb take no part in the
        // comparison.
        ASSERT_EQ(0, create_data_frame(sys(), "ka"));
        ASSERT_EQ(0, link_field(sys(), "ka", "a.key"));
        ASSERT_EQ(0, create_data_frame(sys(), "kb"));
        ASSERT_EQ(0, link_field(sys(), "kb", "b.key"));
    }
};

TEST_F(Join, IjoinPairsEachRecordAtMostOnce)
{
    // a and b both have a field "key", which would collide in the output, so the data frames link
    // one field each.
    ASSERT_EQ(0, create_data_frame(sys(), "a2"));
    ASSERT_EQ(0, link_field(sys(), "a2", "a.ra"));
    ASSERT_EQ(0, create_data_frame(sys(), "b2"));
    ASSERT_EQ(0, link_field(sys(), "b2", "b.rb"));
    ASSERT_EQ(0, run("ijoin -d1 a2 -d2 b2 -k1 ka -k2 kb -dout o"));
    EXPECT_EQ(" Index join matches: 2", printed_text());
    EXPECT_EQ((names{"ra", "rb"}), members_of("o"));
    // Key 1 pairs one of a's records 0 and 1 with b0, and key 2 pairs a's record 2 with one of b1
    // and b2. Where there is a choice, the later record is taken: 1 and b2.
    EXPECT_EQ((ints{1, 2}), ints_at("o.ra"));
    EXPECT_EQ((names{"b0", "b2"}), strings_at("o.rb"));
}

TEST_F(Join, ANameInBothFramesFailsAtTheSecondInsert)
{
    // The fields of a go in first, then b's "key" meets the one already there. The count is
    // printed before that, and the target stays with a's fields.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("join -d1 a -d2 b -k1 ka -k2 kb -dout o"));
    EXPECT_EQ(" Join matches: 4", printed_text());
    EXPECT_EQ((names{"key", "ra"}), members_of("o"));
}

TEST_F(Join, JoinPairsEveryEqualKey)
{
    ASSERT_EQ(0, create_data_frame(sys(), "b2"));
    ASSERT_EQ(0, link_field(sys(), "b2", "b.rb"));
    ASSERT_EQ(0, run("join -d1 a -d2 b2 -k1 ka -k2 kb -dout o"));
    // Key 1 gives 2 x 1 pairs and key 2 gives 1 x 2, four in total.
    EXPECT_EQ((ints{0, 1, 2, 2}), ints_at("o.ra"));
    names rb = strings_at("o.rb");
    ASSERT_EQ(4u, rb.size());
    EXPECT_EQ("b0", rb[0]);
    EXPECT_EQ("b0", rb[1]);
    // Both partners of a's record 2 must appear, but the test leaves their order open.
    EXPECT_EQ((std::vector<std::string>{"b1", "b2"}), (names{std::min(rb[2], rb[3]), std::max(rb[2], rb[3])}));
}

TEST_F(Join, OrderedTakesTheKeysAsTheyStand)
{
    add_ints("u", "key", {2, 1});
    add_ints("u", "r", {0, 1});
    add_ints("v", "key", {1, 2});
    ASSERT_EQ(0, create_data_frame(sys(), "ku"));
    ASSERT_EQ(0, link_field(sys(), "ku", "u.key"));
    // With -ordered the keys 2 1 and 1 2 are not sorted first. Key 2 finds its partner, while key
    // 1 in v is already passed when u reaches its own 1.
    ASSERT_EQ(0, run("join -d1 u -k1 ku -k2 v -dout o -ordered"));
    EXPECT_EQ(" Join matches: 1", printed_text());
    EXPECT_EQ((ints{0}), ints_at("o.r"));
    clear_printed();
    ASSERT_EQ(0, run("join -d1 u -k1 ku -k2 v -dout o2"));
    EXPECT_EQ(" Join matches: 2", printed_text());
    // The rows follow u's record order, 0 then 1, and not the key order, which would give 1 then
    // 0.
    EXPECT_EQ((ints{0, 1}), ints_at("o2.r"));
}

TEST_F(Join, WithoutDataFramesTheTargetHasNoFields)
{
    ASSERT_EQ(0, run("ijoin -k1 ka -k2 kb -dout o"));
    EXPECT_TRUE(members_of("o").empty());
}

TEST_F(Join, KeyFramesMustMatch)
{
    add_ints("two", "x", {1, 1, 2});
    add_ints("two", "y", {1, 1, 2});
    ASSERT_EQ(0, create_data_frame(sys(), "none"));
    add_floats("fl", "key", {1.0f, 2.0f});
    add_ints("short", "r", {0});
    struct key_case {
        const char *line;
        int code;
    };
    // In turn: one key field against two, no key fields at all, int against float keys, a missing
    // key frame, and a data frame of one record beside three keys.
    const key_case cases[] = {
        {"ijoin -k1 ka -k2 two -dout o", -451},
        {"join -k1 none -k2 none -dout o", -451},
        {"joinind -k1 ka -k2 fl -cout c", ERR_DATA_TYPES},
        {"join -k1 ka -k2 missing -dout o", ERR_NOT_FOUND},
        {"ijoin -d1 short -k1 ka -k2 kb -dout o", -250},
    };
    for (const key_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("o"));
    EXPECT_FALSE(exists("c"));
}

class Joinind : public DataHost {
protected:
    void SetUp() override
    {
        DataHost::SetUp();
        add_strings("f", "k", {"a", "b", "b", "z"});
        add_strings("s", "k", {"b", "a"});
    }
};

TEST_F(Joinind, PairsEachSecondRecordWithTheFirstEqualKey)
{
    ASSERT_EQ(0, run("joinind -k1 f -k2 s -cout c"));
    EXPECT_EQ((names{"0", "1"}), members_of("c"));
    // Read the classes in step: f's record 0 pairs with s's record 1 on "a", and 2 with 0 on "b".
    // Of the two "b" records in f, number 2 is used; "z" has no partner.
    EXPECT_EQ((ints{0, 2}), ints_at("c.0"));
    EXPECT_EQ((ints{1, 0}), ints_at("c.1"));
    ASSERT_EQ(0, run("joinind -k1 f -k2 s -cout c1 -first"));
    // With -first the first of those pairs remains.
    EXPECT_EQ((ints{0}), ints_at("c1.0"));
    EXPECT_EQ((ints{1}), ints_at("c1.1"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("joinind -k1 f -k2 s -cout c"));
}

TEST_F(Joinind, FullGivesOneClassPerFirstRecord)
{
    add_strings("s2", "k", {"b", "a", "b"});
    ASSERT_EQ(0, run("joinind -k1 f -k2 s2 -cout c -full"));
    EXPECT_EQ((names{"0", "1", "2", "3"}), members_of("c"));
    EXPECT_EQ((ints{1}), ints_at("c.0"));
    EXPECT_EQ((ints{0, 2}), ints_at("c.1"));
    EXPECT_EQ((ints{0, 2}), ints_at("c.2"));
    // "z" matches nothing but still gets a class, so class names stay equal to the record numbers
    // of f.
    EXPECT_TRUE(ints_at("c.3").empty());
}

class Uniq : public DataHost {};

TEST_F(Uniq, NamesClassesByTheirKeys)
{
    add_ints("d", "age", {30, 41, 30});
    add_ints("d", "sex", {1, 2, 1});
    struct name_case {
        const char *flags;
        names expected;
    };
    // Field names and values run together without a separator between fields; -nofld joins the
    // bare values with "_". With -auto the names are numbers and -nofld changes nothing.
    const name_case cases[] = {
        {"", {"age_30sex_1", "age_41sex_2"}},
        {" -nofld", {"30_1", "41_2"}},
        {" -auto", {"0", "1"}},
        {" -auto -nofld", {"0", "1"}},
    };
    int n = 0;
    for (const name_case &c : cases) {
        std::string out = "c" + std::to_string(n++);
        std::string line = "uniq -d d -cout " + out + c.flags;
        ASSERT_EQ(0, run(line.c_str())) << line;
        EXPECT_EQ(c.expected, members_of(out.c_str())) << line;
        EXPECT_EQ((ints{0, 2}), ints_at((out + "." + c.expected[0]).c_str()));
        EXPECT_EQ((ints{1}), ints_at((out + "." + c.expected[1]).c_str()));
    }
}

TEST_F(Uniq, FloatsAreWrittenWithThreeDecimals)
{
    add_floats("d", "w", {2.5f, -0.125f, 2.5f});
    ASSERT_EQ(0, run("uniq -d d -cout c"));
    // The decimal point becomes "_", as a point separates the parts of an entry's path. The
    // classes come in value order, so -0.125 precedes 2.5 although it is the second record.
    EXPECT_EQ((names{"w_-0_125", "w_2_500"}), members_of("c"));
    EXPECT_EQ((ints{0, 2}), ints_at("c.w_2_500"));
}

TEST_F(Uniq, NamesStopAtFortyCharacters)
{
    // 25 + "f2" + "xyz" = 30; then 31 + "third" + 4 = 40 stays, 31 + "third" + 5 = 41 is cut.
    add_strings("d", "longfieldname1", {"abcdefghij", "abcdefghij"});
    add_strings("d", "f2", {"xyz", "xyz"});
    add_strings("d", "third", {"1234", "12345"});
    ASSERT_EQ(0, run("uniq -d d -cout c"));
    // The sum leaves out the "_" before the value, so the name that is kept is 41 characters long.
    // The other loses the whole third part and ends in a number instead.
    EXPECT_EQ((names{"longfieldname1_abcdefghijf2_xyzthird_1234", "longfieldname1_abcdefghijf2_xyz_1"}),
              members_of("c"));
    ASSERT_EQ(0, run("uniq -d d -cout n -nofld"));
    EXPECT_EQ((names{"abcdefghij_xyz_1234", "abcdefghij_xyz_12345"}), members_of("n"));
}

TEST_F(Uniq, NullStringsAndFailures)
{
    add_strings("d", "s", {std::nullopt, "x", ""});
    ASSERT_EQ(0, run("uniq -d d -cout c"));
    EXPECT_EQ((names{"s_", "s_x"}), members_of("c"));
    // A null and an empty string write the same name and share one class.
    EXPECT_EQ((ints{0, 2}), ints_at("c.s_"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("uniq -d d -cout c"));
    ASSERT_EQ(0, create_data_frame(sys(), "e"));
    EXPECT_EQ(ERR_NOT_A_FRAME, run("uniq -d e -cout c2"));
    EXPECT_FALSE(exists("c2"));
}

// A host that set a decimal-comma locale changes neither the option values
// nor the names.
using DecimalComma = DecimalCommaHost<DataHost>;

TEST_F(DecimalComma, OptionsAndUniqNamesUseAPoint)
{
    const command_word *row = find_command_word(data_table, "clquar");
    const char *tokens[] = {"-d", "d", "-c", "c", "-dout", "o", "-v", "50.25"};
    command_args args;
    // The line is parsed but not run, so d, c and o need not exist. A number reader that followed
    // the locale would stop at the point and give 50.
    ASSERT_EQ(0, read_command_args(*row, data_table.policy, tokens, 8, args));
    EXPECT_FLOAT_EQ(50.25f, args.real("-v"));

    add_floats("d", "w", {2.5f});
    ASSERT_EQ(0, run("uniq -d d -cout c"));
    EXPECT_EQ((names{"w_2_500"}), members_of("c"));
}

}  // namespace
}  // namespace ril

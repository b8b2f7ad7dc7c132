// int2float, float2int, rec2f and the verbose and warnings switches.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/transforms/conversion_words.h"
#include "methods/family/method_errors.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using texts = std::vector<std::string>;

// Changes the type of whole frames, flips two global switches and gathers one record across the
// fields of a frame, checking codes, printed texts and stored values. Tests that care about the
// messages go through said_by, which returns just what its own line printed; the others call run
// directly. The switch test depends on the order of its steps, because each starts from the flags
// the step before left. The refusal tests tell plain lookup errors, which print nothing, from
// refusals that explain themselves.
class FieldConversions : public FieldHost {
protected:
    FieldConversions() : FieldHost(method_commands, 0) {}

    // Earlier output is dropped first, so the returned texts belong to this line alone. The return
    // code is stored through the pointer when one is given, whether the line succeeded or failed.
    texts said_by(const char *line, int *code = nullptr)
    {
        clear_printed();
        const int c = run(line);
        if (code)
            *code = c;
        return printed();
    }
};

TEST_F(FieldConversions, Int2floatChangesSharedFieldsInPlace)
{
    add_ints("F", "a", {1, 2, -3});
    add_strings("F", "s", {"x", "y", "z"});
    add_floats("F", "f", {0.5f, 1.5f, 2.5f});
    ASSERT_EQ(0, create_data_frame(sys(), "G"));
    // G gets F's own field rather than a copy, which is why a conversion asked for on F must show
    // up under G.a.
    ASSERT_EQ(0, link_field(sys(), "G", "F.a"));
    ASSERT_EQ(0, run("int2float -d F"));
    EXPECT_EQ((floats{1, 2, -3}), floats_at("G.a"));  // the other frame sees the new type
    // Fields that are not int pass through a conversion of the frame with type and values as they
    // were.
    EXPECT_EQ((floats{0.5f, 1.5f, 2.5f}), floats_at("F.f"));
    EXPECT_EQ((texts{"x", "y", "z"}), strings_at("F.s"));
}

TEST_F(FieldConversions, Float2intTruncatesTowardZeroAndClampsWhatIntsCannotHold)
{
    // One value for each edge: fractions drop toward zero (-1.7 to -1, -0.5 to 0), NaN becomes 0,
    // and 3e9, -3e9 and infinity lie outside the 32-bit range and stop at its nearest end. A bare
    // C++ cast would be undefined for those last three and for NaN.
    add_floats("F", "a", {-1.7f, 2.9f, NAN, 3e9f, -3e9f, INFINITY, -0.5f});
    add_ints("F", "i", {5, 6, 7, 8, 9, 10, 11});
    ASSERT_EQ(0, run("float2int -d F"));
    EXPECT_EQ((ints{-1, 2, 0, INT32_MAX, INT32_MIN, INT32_MAX, 0}), ints_at("F.a"));
    EXPECT_EQ((ints{5, 6, 7, 8, 9, 10, 11}), ints_at("F.i"));
}

TEST_F(FieldConversions, TypeChangesRefuseWhatIsNoDataFrame)
{
    add_ints("", "plain", {1});
    ASSERT_EQ(0, create_cldata(sys(), "C"));
    int code = 0;
    EXPECT_EQ((texts{"No input frame given."}), said_by("int2float", &code));
    EXPECT_EQ(-3, code);
    EXPECT_EQ((texts{"Input frame has wrong usage type."}), said_by("float2int -d plain", &code));
    EXPECT_EQ(-3, code);
    EXPECT_EQ((texts{"Input frame has wrong usage type."}), said_by("int2float -d C", &code));
    EXPECT_EQ(-3, code);
    // A path that does not exist gives the lookup's own code, -104, and not the -3 of an entry of
    // the wrong kind.
    EXPECT_EQ(-104, run("int2float -d none"));
}

TEST_F(FieldConversions, SwitchesTurnOnOffOrOver)
{
    struct step {
        const char *line;
        const char *said;
        // Both flags are compared after each step, so a word that moved the other switch would be
        // noticed.
        int verbose, warnings;
    };
    // A bare word turns the switch over, while -on and -off set it whatever it was. The second
    // "verbose" turns it off just because the step before left it on, and the last line turns
    // warnings on because -off came before. Reordering the steps changes the expected values.
    const step steps[] = {
        {"verbose", "Verbose ON.", 1, 0},
        {"verbose -on", "Verbose ON.", 1, 0},
        {"verbose -on", "Verbose ON.", 1, 0},
        {"verbose", "Verbose OFF", 0, 0},
        {"warnings -on", "Warning messages ON.", 0, 1},
        {"warnings -o", "Warning messages OFF.", 0, 0},  // "-o" begins "-off", which is tested first
        {"warnings -on -off", "Warning messages OFF.", 0, 0},
        {"WARNINGS", "Warning messages ON.", 0, 1},
    };
    for (const step &s : steps) {
        // Starting from -1 makes sure the 0 checked below was really stored by the call.
        int code = -1;
        EXPECT_EQ((texts{s.said}), said_by(s.line, &code)) << s.line;
        EXPECT_EQ(0, code);
        EXPECT_EQ(s.verbose, verbose_flag) << s.line;
        EXPECT_EQ(s.warnings, warnings_flag) << s.line;
    }
    // A longer word is no flag: refused, the switch stays.
    int code = 0;
    EXPECT_TRUE(said_by("verbose -ons", &code).empty());
    EXPECT_EQ(ERR_BAD_PARAMETERS, code);
    EXPECT_EQ(0, verbose_flag);
}

TEST_F(FieldConversions, Rec2fTakesOneElementOfEveryField)
{
    add_ints("F", "a", {1, 2});
    add_ints("F", "b", {3, 4});
    add_ints("F", "e", {5, 6});
    // -inx counts from zero, so 1 picks 2, 4 and 6 from a, b and e. With a bare frame name in
    // -dout the field is called rec_ plus the index; "r.first" below names it outright.
    ASSERT_EQ(0, run("rec2f -d F -dout r -inx 1"));
    EXPECT_EQ((ints{2, 4, 6}), ints_at("r.rec_1"));
    ASSERT_EQ(0, run("rec2f -d F -dout r.first -inx 0"));
    EXPECT_EQ((ints{1, 3, 5}), ints_at("r.first"));
    // Each field of F has two records, so index 2 is the first one out of range.
    EXPECT_EQ(-203, run("rec2f -d F -dout q -inx 2"));
    EXPECT_FALSE(exists("q.rec_2"));
    // The output frame's record count holds: r has three records.
    add_ints("G", "a", {1});
    add_ints("G", "b", {2});
    // G has two fields and would give a two-value result, which does not fit beside r's
    // three-value fields.
    EXPECT_EQ(-203, run("rec2f -d G -dout r -inx 0"));
}

TEST_F(FieldConversions, Rec2fCopiesStrings)
{
    add_strings("S", "a", {"one", "two"});
    add_strings("S", "b", {std::nullopt, "four"});
    ASSERT_EQ(0, run("rec2f -d S -dout r -inx 1"));
    ASSERT_EQ(0, run("rec2f -d S -dout n -inx 0"));
    // Changing the source after the copy shows that the result owns its strings: r.rec_1 must
    // still read "two".
    ASSERT_EQ(0, set_string_item(sys(), "S.a", 1, "changed"));
    EXPECT_EQ((texts{"two", "four"}), strings_at("r.rec_1"));
    // A string that is absent in the source stays absent in the result; the reading helper shows
    // it as "(null)".
    EXPECT_EQ((texts{"one", "(null)"}), strings_at("n.rec_0"));
}

TEST_F(FieldConversions, Rec2fRefusalsSayWhy)
{
    add_ints("F", "a", {1, 2});
    add_floats("F", "b", {3, 4});
    // Two records but a single field. The number in "Only 1 records" is the count of fields, since
    // each field supplies one value of the result.
    add_ints("One", "a", {1, 2});
    ASSERT_EQ(0, create_data_frame(sys(), "Empty"));
    add_ints("", "cls", {0, 1});
    struct refusal {
        const char *line;
        int code;
        const char *said;
    };
    const refusal cases[] = {
        {"rec2f -inx 0", -10000, "Missing input data frame (-d)."},
        {"rec2f -d F -inx 0", -10000, "Missing output data frame (-dout)."},
        {"rec2f -d F -dout r", -10000, "Missing index information (-inx <int>)"},
        {"rec2f -d F -dout r -inx 0", -10000, "Fields have different types."},
        {"rec2f -d One -dout r -inx 0", -10000, "Only 1 records -> Nothing to do."},
        {"rec2f -d Empty -dout r -inx 0", -10000, "Only 0 records -> Nothing to do."},
        {"rec2f -d none -dout r -inx 0", -104, ""},
        {"rec2f -d cls -dout r -inx 0", -118, ""},
    };
    for (const refusal &c : cases) {
        int code = 0;
        const texts said = said_by(c.line, &code);
        EXPECT_EQ(c.code, code) << c.line;
        // An empty text in the table means that nothing was printed at all, which is an empty list
        // and not a list holding one empty string.
        EXPECT_EQ(c.said[0] ? texts{c.said} : texts{}, said) << c.line;
        EXPECT_FALSE(exists("r")) << c.line;
    }
}

TEST_F(FieldConversions, Rec2fRefusesMembersThatAreNoFieldsOfTheFirstKind)
{
    add_ints("F", "a", {1, 2});
    add_ints("F", "b", {3, 4});
    ASSERT_EQ(0, insert_class(sys(), nullptr, "cls", 0, nullptr));
    ASSERT_EQ(0, create_frame_path(sys(), "V", USAGE_VDATA));
    ASSERT_EQ(0, link_member(sys(), "V", "F.a"));
    // The class comes second, so V's first member is a good int field and the refusal arises from
    // comparing the next member with it.
    ASSERT_EQ(0, link_member(sys(), "V", "cls"));
    int code = 0;
    EXPECT_EQ((texts{"Frame field usages do not match."}), said_by("rec2f -d V -dout r -inx 0", &code));
    EXPECT_EQ(-10000, code);
    ASSERT_EQ(0, create_frame_path(sys(), "W", USAGE_VDATA));
    // W's sole member is itself a frame. The text is about the type and not about too few records,
    // so the first member's kind is checked before the members are counted.
    ASSERT_EQ(0, link_member(sys(), "W", "V"));
    EXPECT_EQ((texts{"Alloved data type are INT,FLOAT and STRING."}), said_by("rec2f -d W -dout r -inx 0", &code));
    EXPECT_EQ(-10000, code);
}

}  // namespace
}  // namespace ril

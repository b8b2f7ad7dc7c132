// Field arithmetic through the method dispatcher: results made or
// overwritten, operands refused, and the points left open (short results,
// divisors, roots of negative values).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "methods/methods_modules.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Runs one-line commands that add, subtract, square, take roots, divide, copy and sum float
// fields, then checks the return code, the resulting values and, for one refusal, the printed
// text. Each test starts from x = {1, 2} and y = {3, 4}, which SetUp adds once the base fixture is
// set up. Entries live on from line to line within a test, so a result made by one command is an
// existing result for the next. The table of good lines therefore removes its result each time,
// while the table of refusals checks that none was made.
class FieldArithmetic : public FieldHost {
protected:
    FieldArithmetic() : FieldHost(method_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        add_floats("", "x", {1, 2});
        add_floats("", "y", {3, 4});
    }
    using floats = std::vector<float>;
};

TEST_F(FieldArithmetic, ResultsOfEachWord)
{
    // One field serves two rows: the roots are 2, NaN and 1.5, and the sum is 4 - 9 + 2.25 =
    // -2.75. These values are exact in binary, so plain equality holds.
    add_floats("", "n", {4, -9, 2.25f});
    const struct {
        const char *line;
        const char *result;
        floats values;
    } cases[] = {
        {"plus x y z", "z", {4, 6}},
        {"minus x y z", "z", {-2, -2}},
        {"sqr y z", "z", {9, 16}},
        {"sqrt n z", "z", {2, NAN, 1.5f}},  // a negative value gives NaN, the others are computed
        {"div x 2 z", "z", {0.5f, 1}},
        {"div x -0.5e1 z", "z", {-0.2f, -0.4f}},
        {"div x 4abc z", "z", {0.25f, 0.5f}},  // the number's prefix, as "%f" reads it
        {"div x +.5 z", "z", {2, 4}},
        {"let y z", "z", {3, 4}},
        {"vsum n z", "z", {-2.75f}},
        {"PLUS x y z", "z", {4, 6}},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(0, run(c.line)) << c.line;
        floats got = floats_at(c.result);
        // The sizes must agree before one index is used on both vectors; a fatal assertion ends
        // the test here instead of reading past the shorter one.
        ASSERT_EQ(c.values.size(), got.size()) << c.line;
        for (size_t i = 0; i < got.size(); i++) {
            // NaN is unequal to itself, so EXPECT_EQ could not match it.
            if (std::isnan(c.values[i]))
                EXPECT_TRUE(std::isnan(got[i])) << c.line;
            else
                EXPECT_EQ(c.values[i], got[i]) << c.line << " [" << i << "]";
        }
        // Without this the next line would meet an old z. The two values left by "let y z" would
        // turn the one-value sum into {-2.75, 4}, and the one-value sum would then be too short
        // for the PLUS line.
        remove_entry(sys(), c.result);
    }
}

TEST_F(FieldArithmetic, ExistingResultsAreOverwrittenInPlace)
{
    ASSERT_EQ(0, run("plus x y z"));
    EXPECT_EQ((floats{4, 6}), floats_at("z"));
    name_entry *z = find("z");
    // The address is kept from before the second run, to be compared with that of a fresh lookup
    // afterwards.
    void *block = z->data;
    remove_entry(sys(), "y");
    // Zeros make the second sum differ from the first: 1 + 0 and 2 + 0 instead of 4 and 6.
    add_floats("", "y", {0, 0});
    ASSERT_EQ(0, run("plus x y z"));
    EXPECT_EQ((floats{1, 2}), floats_at("z"));
    EXPECT_EQ(block, find("z")->data) << "the same vector, written in place";

    // A longer result keeps its values past the operands' length.
    add_floats("", "long", {9, 9, 9});
    ASSERT_EQ(0, run("let x long"));
    EXPECT_EQ((floats{1, 2, 9}), floats_at("long"));
    // The result may be an operand.
    ASSERT_EQ(0, run("plus x x x"));
    // Each sum needs just the values at its own index, so writing over an operand does no harm: 1
    // + 1 and 2 + 2.
    EXPECT_EQ((floats{2, 4}), floats_at("x"));
}

TEST_F(FieldArithmetic, SumIntoANewOrLongerField)
{
    add_floats("", "v", {1, 2, 3});
    ASSERT_EQ(0, run("vsum v s"));
    EXPECT_EQ((floats{6}), floats_at("s"));
    add_floats("", "s5", {7, 7, 7, 7, 7});
    ASSERT_EQ(0, run("vsum v s5"));
    // The sum fills the first element alone; the four sevens after it stay.
    EXPECT_EQ((floats{6, 7, 7, 7, 7}), floats_at("s5"));
    // Summed in place: the first element is cleared before the sum.
    ASSERT_EQ(0, run("vsum v v"));
    // Clearing first loses v's own leading 1, so the result is 0 + 2 + 3 = 5 and not 6.
    EXPECT_EQ((floats{5, 2, 3}), floats_at("v"));
    add_floats("", "none", {});
    // An empty result has no element to take the sum and is refused, whereas an empty operand is
    // fine and sums to 0.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("vsum v none"));
    ASSERT_EQ(0, run("vsum none t"));
    EXPECT_EQ((floats{0}), floats_at("t"));
}

TEST_F(FieldArithmetic, RefusedLines)
{
    add_floats("", "three", {1, 2, 3});
    add_floats("", "short", {5});
    add_ints("", "i", {1, 2});
    ASSERT_EQ(0, create_data_frame(sys(), "frame"));
    add_ints("", "taken_int", {1, 2});
    const struct {
        const char *line;
        int result;
    } cases[] = {
        {"plus x y", ERR_BAD_PARAMETERS},  // a missing word
        {"sqrt x", ERR_BAD_PARAMETERS},
        {"div x 2", ERR_BAD_PARAMETERS},
        {"vsum", ERR_BAD_PARAMETERS},
        {"plus x nothing z", ERR_NOT_FOUND},
        {"sqr nothing z", ERR_NOT_FOUND},
        {"plus x i z", ERR_TYPE_OR_USAGE},  // an int field
        {"let frame z", ERR_TYPE_OR_USAGE},
        {"minus x three z", ERR_BAD_PARAMETERS},
        {"plus three three short", ERR_LENGTH_MISMATCH},  // nothing written
        {"let x frame", ERR_ENTRY_EXISTS},       // another kind of entry holds the name
        {"let x taken_int", ERR_ENTRY_EXISTS},
        {"div x abc z", ERR_BAD_PARAMETERS},
        {"div x . z", ERR_BAD_PARAMETERS},
        {"div x inf z", ERR_BAD_PARAMETERS},
        {"div x 0 z", ERR_BAD_PARAMETERS},       // nothing written
        {"div x -0.0 z", ERR_BAD_PARAMETERS},
        {"div x 1e99 z", ERR_BAD_PARAMETERS},    // no float
    };
    for (const auto &c : cases) {
        clear_printed();
        EXPECT_EQ(c.result, run(c.line)) << c.line;
        // No refused line may leave a z behind, not even one whose operands are good and whose
        // divisor is bad. This also lets the lines share the name without any removal between
        // them.
        EXPECT_FALSE(exists("z")) << c.line;
    }
    EXPECT_EQ((floats{5}), floats_at("short"));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), ints_at("taken_int"));

    clear_printed();
    // Operands of unequal length give ERR_BAD_PARAMETERS with a text; a result that is too short
    // for its operands gives ERR_LENGTH_MISMATCH.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("minus x three z"));
    EXPECT_EQ((std::vector<std::string>{"Field sizes don't match. "}), printed());
}

TEST_F(FieldArithmetic, FieldsOfFrames)
{
    add_floats("d", "a", {1, 2});
    add_floats("d", "b", {10, 20});
    ASSERT_EQ(0, run("plus d.a d.b d.c"));
    EXPECT_EQ((floats{11, 22}), floats_at("d.c"));
    // The new field joins the frame behind the members already there.
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), members_of("d"));
}

}  // namespace
}  // namespace ril

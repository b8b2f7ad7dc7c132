/*
 * Runs the msd and msdbycen command lines on small frames and checks the resulting fields, the
 * printed lines and the error codes. msd fills the gaps of a record from its nearest record that
 * holds the values, or discards the record; msdbycen fills them from the centre of the record's
 * class. Each test builds its source entries first, runs a command, then reads the target by path.
 * Many also check that the work frame "_equdata" is gone afterwards, on success and on failure
 * alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/frames/class_ops.h"
#include "data/distances/nearest_record.h"
#include "data/tests/data_host.h"
#include "kernel/numbers/random.h"
#include "testing/decimal_comma.h"

namespace ril {
namespace {

using floats = std::vector<float>;
using ints = std::vector<int32_t>;
using names = std::vector<std::string>;
using texts = std::vector<std::string>;

// The code that both commands take as missing when the line gives no -md. The float and int forms
// must stay the same number, since one code is matched against fields of both types.
constexpr float M = -9999.0f;
constexpr int32_t MI = -9999;

class Msd : public DataHost {
protected:
    // x = 1, 2, 10, 1 and y = 1, 2, 10, missing: record 3 is nearest to record 0.
    void one_gap()
    {
        add_ints("d", "x", {1, 2, 10, 1});
        add_floats("d", "y", {1, 2, 10, M});
    }
};

TEST_F(Msd, CompleteFrameIsCopied)
{
    add_ints("d", "x", {1, 2, 3});
    add_floats("d", "y", {0.5f, 1.5f, 2.5f});
    ASSERT_EQ(0, run("msd -d d -dout o -cout c"));
    EXPECT_EQ((ints{1, 2, 3}), ints_at("o.x"));
    EXPECT_EQ((floats{0.5f, 1.5f, 2.5f}), floats_at("o.y"));
    // The class data lists source record indices, not values: those kept under "preserved", those
    // dropped under "discarded".
    EXPECT_EQ((ints{0, 1, 2}), ints_at("c.preserved"));
    EXPECT_TRUE(ints_at("c.discarded").empty());
    EXPECT_EQ((texts{" - data rec: src 3, corrected 0, discarded 0 => trg 3 "}), printed());
    EXPECT_FALSE(exists("_equdata"));
    EXPECT_FALSE(exists("_prestat"));
}

TEST_F(Msd, FillsFromTheNearestRecord)
{
    one_gap();
    add_floats("_equdata", "stale", {1});  // a leftover does not block
    ASSERT_EQ(0, run("msd -d d -dout o -ver -stat"));
    EXPECT_EQ((ints{1, 2, 10, 1}), ints_at("o.x"));
    EXPECT_EQ((floats{1, 2, 10, 1}), floats_at("o.y"));
    // Scaled x lies 9 / sqrt(19) from record 2; y is left out, so the square counts twice.
    EXPECT_EQ((texts{" index 3: nearest 0, distance=   0.0/    8.5 ",
                     " distances: min    0.0/    8.5, max    0.0/    0.0 ",
                     " - data rec: src 4, corrected 1, discarded 0 => trg 4 "}),
              printed());
    EXPECT_FALSE(exists("_equdata"));
}

TEST_F(Msd, LimitDiscardsRecordsWithTooManyGaps)
{
    one_gap();
    // The limit is reached at the count itself: with -num 1 a single gap is already too many, so
    // record 3 is dropped although record 0 could have filled it.
    ASSERT_EQ(0, run("msd -d d -dout o -cout c -num 1 -ver -stat"));
    EXPECT_EQ((floats{1, 2, 10}), floats_at("o.y"));
    EXPECT_EQ((ints{0, 1, 2}), ints_at("c.preserved"));
    EXPECT_EQ((ints{3}), ints_at("c.discarded"));
    EXPECT_EQ((texts{" index 3: too many missing fields, discarded ",
                     " field x - missing 0, corrected 0 ", " field y - missing 1, corrected 0 ",
                     " - data rec: src 4, corrected 0, discarded 1 => trg 3 "}),
              printed());
    clear_printed();
    // Without -ver and -stat only the closing totals are printed; the discarded record shows up
    // there alone.
    ASSERT_EQ(0, run("msd -d d -dout quiet -num 1"));
    EXPECT_EQ((texts{" - data rec: src 4, corrected 0, discarded 1 => trg 3 "}), printed());
}

TEST_F(Msd, NearestNotFoundIsReportedWithoutVerbose)
{
    add_ints("d", "x", {1, 2, 3});
    add_floats("d", "y", {M, M, M});  // missing in every other record too
    ASSERT_EQ(0, run("msd -d d -dout o -cout c"));
    EXPECT_EQ((texts{" index 0: nearest not found, discarded ", " index 1: nearest not found, discarded ",
                     " index 2: nearest not found, discarded ",
                     " - data rec: src 3, corrected 0, discarded 3 => trg 0 "}),
              printed());
    // With no record left the target gets no fields, yet the command still answers 0.
    EXPECT_TRUE(members_of("o").empty());
    EXPECT_TRUE(ints_at("c.preserved").empty());
    EXPECT_EQ((ints{0, 1, 2}), ints_at("c.discarded"));
}

TEST_F(Msd, DistanceFrameDonorsMustHoldTheMissingValues)
{
    // On z record 1 is nearest to record 0 and back, but its y is missing too.
    add_floats("z", "z", {0, 0.1f, 10});
    add_ints("d", "x", {0, 0, 0});
    add_floats("d", "y", {M, M, 7});
    // Distances come from z, values from d. Records 0 and 1 are only 0.1 apart but neither has a y
    // to give, so both take 7 from record 2, at 10 and 9.9.
    ASSERT_EQ(0, run("msd -d d -ddist z -dout o"));
    EXPECT_EQ((floats{7, 7, 7}), floats_at("o.y"));
    EXPECT_EQ((texts{" - data rec: src 3, corrected 2, discarded 0 => trg 3 "}), printed());
    EXPECT_FALSE(exists("_equdata"));
}

TEST_F(Msd, TiesDrawFromTheRuntimeGenerator)
{
    // Record 1 lies as far from record 0 as from record 2.
    add_ints("d", "x", {0, 1, 2});
    add_floats("d", "y", {5, M, 9});
    bool took[2] = {false, false};
    for (uint32_t seed = 1; seed <= 20; seed++) {
        runtime_srand(seed);
        // On a tie a draw below 50 out of 100 moves to the later record 2 with its 9; otherwise
        // record 0 with its 5 is kept.
        float expected = runtime_rand() % 100 < 50 ? 9.0f : 5.0f;
        // Seeding again lets the command see the same draw that the expectation has just used up.
        runtime_srand(seed);
        // A marker value: any use of the engine's generator during the run would change it and
        // fail the check below.
        random_state = -1;
        std::string out = "o" + std::to_string(seed);
        ASSERT_EQ(0, run(("msd -d d -dout " + out).c_str()));
        float got = floats_at((out + ".y").c_str())[1];
        EXPECT_EQ(expected, got) << "seed " << seed;
        took[got == 9.0f] = true;
        EXPECT_EQ(-1, random_state);  // the engine's own generator is left alone
    }
    // Both outcomes must turn up within the 20 seeds, or the test would not show that the draw
    // decides anything.
    EXPECT_TRUE(took[0] && took[1]);
}

TEST_F(Msd, EdgesAndFailures)
{
    add_ints("zero", "x", {});
    // A frame with a field but no records is no error: the command answers 0, makes no target and
    // prints nothing. A frame without fields, further down, is refused.
    ASSERT_EQ(0, run("msd -d zero -dout o"));
    EXPECT_FALSE(exists("o"));
    EXPECT_TRUE(printed().empty());

    add_ints("s", "x", {1});
    add_strings("s", "t", {"a"});
    EXPECT_EQ(ERR_TYPE_MISMATCH, run("msd -d s -dout so"));
    EXPECT_TRUE(members_of("so").empty());
    EXPECT_FALSE(exists("_equdata"));

    ASSERT_EQ(0, create_data_frame(sys(), "empty"));
    EXPECT_EQ(ERR_NO_FIELDS, run("msd -d empty -dout eo"));
    EXPECT_FALSE(exists("eo"));

    one_gap();
    add_floats("short", "z", {1, 2});
    // The distance frame needs one record for each data record; here it has 2 against 4.
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("msd -d d -ddist short -dout lo"));
    EXPECT_FALSE(exists("_equdata"));
    ASSERT_EQ(0, create_cldata(sys(), "taken"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("msd -d d -dout co -cout taken"));
    EXPECT_FALSE(exists("_equdata"));
    // The default code: a final -md without its value keeps it.
    clear_printed();
    ASSERT_EQ(0, run("msd -d d -dout def -md"));
    EXPECT_EQ((floats{1, 2, 10, 1}), floats_at("def.y"));
}

TEST_F(Msd, OtherCodes)
{
    add_ints("d", "x", {1, 2, 10, 1});
    add_ints("d", "y", {1, 2, 10, 0});
    // The 0 in record 3 of y is now the gap, and record 0, which has the same x, supplies the 1.
    // An int field is filled as an int.
    ASSERT_EQ(0, run("msd -d d -dout o -md 0"));
    EXPECT_EQ((ints{1, 2, 10, 1}), ints_at("o.y"));
}

// Adds nothing to the fixture; it gives the msdbycen tests a suite name of their own.
class Msdbycen : public Msd {};

TEST_F(Msdbycen, ReplacesFromTheClassCentre)
{
    add_ints("d", "n", {1, MI, 3, MI});
    add_floats("d", "f", {M, 2, 3, 4});
    add_floats("cen", "n", {2.7f, -4.6f});
    add_floats("cen", "f", {0.5f, 1.5f});
    // The position of a class selects the record of the centre frame: class a uses centre 0, class
    // b centre 1. Record 1 is in both and takes its value from the first, 2.7 cut to 2.
    add_class("c", "a", {0, 1});
    add_class("c", "b", {3, 1});
    ASSERT_EQ(0, run("msdbycen -d d -d2 cen -c c -dout o -ver"));
    EXPECT_EQ((ints{1, 2, 3, -4}), ints_at("o.n"));  // truncated toward zero
    EXPECT_EQ((floats{0.5f, 2, 3, 4}), floats_at("o.f"));
    EXPECT_EQ((texts{" - replace fld f in rec 0 with rec 0", " - replace fld n in rec 1 with rec 0",
                     " - replace fld n in rec 3 with rec 1"}),
              printed());
    EXPECT_EQ((ints{1, MI, 3, MI}), ints_at("d.n"));  // the source is not changed
}

TEST_F(Msdbycen, RecordsWithoutACentre)
{
    add_floats("d", "f", {M, M, 1});
    add_floats("cen", "f", {5});
    add_class("c", "a", {2});
    add_class("c", "b", {1});
    add_class("c", "c", {2});
    // The centre frame has record 0 only, so indices 1 and 2 find nothing. That is reported, the
    // gaps keep their code and the command still succeeds.
    ASSERT_EQ(0, run("msdbycen -d d -d2 cen -c c -dout o"));
    EXPECT_EQ((texts{" - No such index (2) in correction data", " - No such index (1) in correction data"}),
              printed());
    EXPECT_EQ((floats{M, M, 1}), floats_at("o.f"));
}

TEST_F(Msdbycen, StringsCountAsZero)
{
    add_strings("d", "s", {"x", "y"});
    add_floats("d", "v", {1, 2});
    add_strings("cen", "s", {"c"});
    add_floats("cen", "v", {9});
    add_class("c", "a", {0, 1});
    // Under the code 0 a string field reads as 0 and so counts as missing in each record. The
    // replacement is reported, but the texts stay as they were.
    ASSERT_EQ(0, run("msdbycen -d d -d2 cen -c c -dout o -md 0 -ver"));
    EXPECT_EQ((texts{" - replace fld s in rec 0 with rec 0", " - replace fld s in rec 1 with rec 0"}),
              printed());
    EXPECT_EQ((texts{"x", "y"}), strings_at("o.s"));
    EXPECT_EQ((floats{1, 2}), floats_at("o.v"));
}

TEST_F(Msdbycen, Refusals)
{
    add_ints("d", "n", {MI});
    add_floats("cen", "n", {1e20f});
    add_floats("two", "n", {1});
    add_floats("two", "m", {1});
    add_class("c", "a", {0});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("msdbycen -d d -c c -dout o"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("msdbycen -d d -d2 cen -dout o"));
    // Without -d2 or -c the command stops before it makes the target.
    EXPECT_FALSE(exists("o"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("msdbycen -d d -d2 two -c c -dout o"));
    // The target exists by now because the run before it, refused for its count of fields (2
    // centre fields against 1), had already made it.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("msdbycen -d d -d2 cen -c c -dout o"));
    EXPECT_EQ(ERR_NOT_FOUND, run("msdbycen -d d -d2 cen -c nothing -dout p"));
    // A centre beyond the int range gives the integer-indefinite value.
    ASSERT_EQ(0, run("msdbycen -d d -d2 cen -c c -dout q"));
    EXPECT_EQ((ints{INT32_MIN}), ints_at("q.n"));
}

// Codes and printed distances keep a decimal point under a decimal-comma locale.
using MsdDecimalComma = DecimalCommaHost<Msd>;

TEST_F(MsdDecimalComma, CodeAndDistancesUseAPoint)
{
    add_ints("d", "x", {1, 2, 10, 1});
    add_floats("d", "y", {1, 2, 10, -0.5f});
    // The code must be read with a point whatever the locale: if reading stopped there, -0.5 would
    // become 0, the gap in record 3 would go unnoticed and y would keep -0.5.
    ASSERT_EQ(0, run("msd -d d -dout o -md -0.5 -ver"));
    EXPECT_EQ((floats{1, 2, 10, 1}), floats_at("o.y"));
    EXPECT_EQ(" index 3: nearest 0, distance=   0.0/    8.5 ", printed().at(0));
}

}  // namespace
}  // namespace ril

// impointfieldstat: what is read, which fields come in which order, and
// which refusals come before anything is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/tests/im_fixture.h"
#include "kernel/namespace/frames.h"

namespace ril {
namespace {

using names = std::vector<std::string>;

// Runs impointfieldstat on a tiny window and checks the fields it writes and the codes it answers.
// The image supplies the window through its size, the point frame supplies coordinates and marks,
// the curves go to the -dout frame and the intensity to the -fout field. SetUp rebuilds these
// inputs for each test, so a test adds only the faulty or empty frames it needs itself.
class PointFieldStat : public ImHost {
protected:
    // A 10 x 10 window with the points (0, 0) and (3, 4), marked 1 and 2.
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base one has to be called by hand, before
        // any entry is added.
        ImHost::SetUp();
        put_levels("im", std::vector<std::vector<uint32_t>>(10, std::vector<uint32_t>(10, 0)));
        add_floats("pts", "x", {0, 3});
        add_floats("pts", "y", {0, 4});
        add_floats("pts", "w", {1, 2});
    }
};

TEST_F(PointFieldStat, TwoPointsGiveTheWorkedValues)
{
    // Seven radii run from 0 to 6, which takes the last one past the pair's distance of 5.
    ASSERT_EQ(0, run("impointfieldstat -i im -d pts -dout st -fout lam -pnts 7 -K -L -ref"));
    EXPECT_EQ((names{"K", "ref_K", "L", "ref_L"}), members_of("st"));
    const std::vector<float> K = floats_at("st.K"), ref_K = floats_at("st.ref_K"), L = floats_at("st.L");
    ASSERT_EQ(7u, K.size());
    EXPECT_NEAR(119.05, K[6], 0.01);  // 2 / ((10 - 3)(10 - 4)) / 0.02^2
    EXPECT_NEAR(113.10, ref_K[6], 0.01);
    EXPECT_NEAR(6.16, L[6], 0.01);
    EXPECT_EQ(0.0f, K[0]);
    EXPECT_EQ(std::vector<float>{0.02f}, floats_at("lam"));
}

TEST_F(PointFieldStat, FlagsChooseFieldsInTableOrder)
{
    // Fields follow the table, not the command line: -z -r -gx still gives r first and z last. The
    // curve r has no reference, and the mark field's name becomes part of the name of k.
    struct kase {
        const char *flags;
        names fields;
    } cases[] = {
        {"-m w", {"r", "K", "L", "g", "Lx", "gx", "k_w", "z"}},  // no flag: all, no reference
        {"-ref", {}},                                            // -ref alone: nothing
        {"-L", {"L"}},                                           // K computed, not written
        {"-L -ref", {"L", "ref_L"}},
        {"-z -r -gx -ref", {"r", "gx", "ref_gx", "z", "ref_z"}},
        {"-k -m w -ref", {"k_w", "ref_k_w"}},
    };
    // A numbered output frame per case keeps one case's fields out of the next case's list.
    int n = 0;
    for (const kase &k : cases) {
        const std::string out = "st" + std::to_string(n++);
        const std::string line = "impointfieldstat -i im -d pts -pnts 3 -dout " + out + " " + k.flags;
        ASSERT_EQ(0, run(line.c_str())) << k.flags;
        EXPECT_EQ(k.fields, members_of(out.c_str())) << k.flags;
    }
}

TEST_F(PointFieldStat, MarkCorrelationWithoutMarksKeepsTheEarlierFields)
{
    // K is written before k is found to lack its marks, and z comes after k, so the failed run
    // leaves just K behind.
    EXPECT_EQ(-3, run("impointfieldstat -i im -d pts -dout st -pnts 3 -K -k -z"));
    EXPECT_EQ((names{"K"}), members_of("st"));
}

TEST_F(PointFieldStat, OtherMarkTestsWriteZero)
{
    // Eight radii reach 7, beyond the pair's distance of 5, so the zeros come from the mark test
    // and not from a pair out of reach.
    ASSERT_EQ(0, run("impointfieldstat -i im -d pts -dout st -pnts 8 -k -m w -test 3"));
    for (float v : floats_at("st.k_w"))
        EXPECT_EQ(0.0f, v);
}

TEST_F(PointFieldStat, RefusalsComeBeforeAnyEntryIsMade)
{
    // Both coordinates start with two values; cutting y afterwards leaves x longer than y.
    add_floats("short", "x", {0, 3});
    add_floats("short", "y", {0, 4});
    shorten("short.y");
    add_floats("fewmarks", "x", {0, 3});
    add_floats("fewmarks", "y", {0, 4});
    add_floats("fewmarks", "w", {1, 2});
    shorten("fewmarks.w");
    struct kase {
        const char *options;
        int code;
    } cases[] = {
        {"-d pts", -3},                   // no -i
        {"-i im", -3},                    // no -d
        {"-i im -d pts -pnts -1", -3},
        {"-i nothing -d pts", -104},
        {"-i im -d short", -203},
        {"-i im -d fewmarks -k -m w", -203},
        {"-i im -d pts -k -m nothing", -104},
    };
    // Both outputs are named in each line, so a run that wrote either one before refusing would be
    // caught.
    for (const kase &k : cases) {
        const std::string line = std::string("impointfieldstat -dout st -fout lam ") + k.options;
        EXPECT_EQ(k.code, run(line.c_str())) << k.options;
        EXPECT_FALSE(exists("st")) << k.options;
        EXPECT_FALSE(exists("lam")) << k.options;
    }
}

TEST_F(PointFieldStat, WithoutOutputFrameOnlyTheIntensityIsWritten)
{
    ASSERT_EQ(0, run("impointfieldstat -i im -d pts -fout lam"));
    EXPECT_EQ(std::vector<float>{0.02f}, floats_at("lam"));
}

TEST_F(PointFieldStat, EmptyPatternGivesZeros)
{
    add_floats("none", "x", {});
    add_floats("none", "y", {});
    ASSERT_EQ(0, run("impointfieldstat -i im -d none -dout st -fout lam -pnts 4 -K -g -Lx -gx -ref"));
    // With no points the intensity is 0, and dividing by its square would give NaN; the curves
    // must hold 0 instead.
    EXPECT_EQ(std::vector<float>{0.0f}, floats_at("lam"));
    for (const char *f : {"st.K", "st.g", "st.Lx", "st.gx"})
        EXPECT_EQ(std::vector<float>(4, 0.0f), floats_at(f)) << f;
    // The reference of g is 1 at every radius, whatever the points are.
    EXPECT_EQ(std::vector<float>(4, 1.0f), floats_at("st.ref_g"));
}

}  // namespace
}  // namespace ril

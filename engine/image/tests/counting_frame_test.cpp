// imgfeat and flocfeat: the counting frame, threshold selection, the
// messages and the frames they write.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "image/analysis/counting_frame.h"
#include "image/image_modules.h"
#include "image/tests/grey_images.h"
#include "testing/field_host.h"

namespace ril {
namespace {

void fill_rect(image_record &image, int x0, int x1, int y0, int y1, unsigned char grey = 10)
{
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            image.rows[y][x] = grey;
}

// 20 x 20; with the default margin of 10 the frame runs from (2,2) to (17,17).
// Admitted: A (touches the top), B (inside), C (touches the right edge).
// Excluded: F (outside, left), D (touches the left edge), E (touches the bottom).
image_ptr frame_fixture()
{
    image_ptr image = grey_image(20, 20, 200);
    fill_rect(*image, 0, 0, 0, 19);     // F, 20 pixels
    fill_rect(*image, 11, 15, 2, 5);    // A, 20
    fill_rect(*image, 5, 9, 5, 9);      // B, 25
    fill_rect(*image, 14, 17, 8, 13);   // C, 24
    fill_rect(*image, 2, 6, 11, 15);    // D, 25
    fill_rect(*image, 8, 14, 15, 17);   // E, 21
    return image;
}

class CountingFrame : public FieldHost {
protected:
    CountingFrame() : FieldHost(image_analysis_commands, 0) {}

    void SetUp() override
    {
        FieldHost::SetUp();
        ASSERT_EQ(0, register_image(sys(), "img", frame_fixture()));
    }

    // What one line printed.
    std::vector<std::string> said(const char *line, int expected = 0)
    {
        clear_printed();
        EXPECT_EQ(expected, run(line)) << line;
        return printed();
    }
};

TEST(CountingFrameGeometry, MarginIsClampedToHalf)
{
    const struct {
        int32_t margin;
        counting_frame frame;
    } cases[] = {
        {10, {2, 3, 17, 26}},
        {60, {10, 15, 9, 14}},  // as 50
        {50, {10, 15, 9, 14}},
        {-5, {0, 0, 19, 29}},   // as 0: the whole image
        {0, {0, 0, 19, 29}},
        {33, {6, 9, 13, 20}},
    };
    for (const auto &c : cases) {
        const counting_frame f = make_counting_frame(20, 30, c.margin);
        EXPECT_EQ(c.frame.xa, f.xa) << c.margin;
        EXPECT_EQ(c.frame.ya, f.ya) << c.margin;
        EXPECT_EQ(c.frame.xb, f.xb) << c.margin;
        EXPECT_EQ(c.frame.yb, f.yb) << c.margin;
    }
}

TEST_F(CountingFrame, AdmitsByTheRegionsOwnPixels)
{
    ASSERT_EQ(0, run("flocfeat -in img -out f -val 100"));
    EXPECT_EQ((std::vector<float>{20, 25, 24}), floats_at("f.are"));  // A, B, C in root-label order
    EXPECT_EQ((std::vector<std::string>{"are", "per", "vol", "rou", "rad", "ecc", "ste", "ori"}), members_of("f"));
    for (const char *name : {"per", "vol", "rou", "rad", "ecc", "ste", "ori"})
        EXPECT_EQ(3u, floats_at(("f." + std::string(name)).c_str()).size()) << name;
}

// A U excluded at the left edge, whose box covers a region inside the frame.
TEST_F(CountingFrame, ARegionInsideAnotherRegionsBoxIsJudgedAlone)
{
    image_ptr image = grey_image(20, 20, 200);
    fill_rect(*image, 2, 3, 4, 15);
    fill_rect(*image, 2, 12, 14, 15);
    fill_rect(*image, 11, 12, 4, 15);
    fill_rect(*image, 6, 9, 6, 10);  // 20 pixels
    ASSERT_EQ(0, register_image(sys(), "u", std::move(image)));
    ASSERT_EQ(0, run("flocfeat -in u -out f -val 100"));
    EXPECT_EQ((std::vector<float>{20}), floats_at("f.are"));
    EXPECT_EQ((std::vector<float>{-90}), floats_at("f.ori"));  // 4 wide, 5 high
}

// With a margin of 0 the exclusion lines are the first column and the last row.
TEST_F(CountingFrame, ANegativeMarginExcludesTheFirstColumnAndTheLastRow)
{
    image_ptr image = grey_image(12, 12, 200);
    fill_rect(*image, 0, 4, 3, 6);    // first column: out
    fill_rect(*image, 6, 10, 8, 11);  // last row: out
    fill_rect(*image, 6, 9, 0, 4);    // first row: in (20)
    fill_rect(*image, 8, 11, 6, 6);   // last column: in (admitted, too small to measure)
    ASSERT_EQ(0, register_image(sys(), "edges", std::move(image)));
    const std::vector<std::string> lines = said("flocfeat -in edges -out f -val 100 -r -5");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("Using Gundersen frame from (0,0) to (11,11)...", lines[1]);
    EXPECT_EQ((std::vector<float>{20}), floats_at("f.are"));
}

TEST_F(CountingFrame, AMarginAbove50CountsAs50)
{
    const std::vector<std::string> lines = said("flocfeat -in img -out f -val 100 -r 60");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("Using Gundersen frame from (10,10) to (9,9)...", lines[1]);
    EXPECT_TRUE(floats_at("f.are").empty());
}

TEST_F(CountingFrame, RegionsOfNineteenPixelsAreNotMeasured)
{
    image_ptr image = grey_image(12, 12, 200);
    fill_rect(*image, 3, 7, 3, 6);  // 20
    image->rows[6][7] = 200;        // 19
    ASSERT_EQ(0, register_image(sys(), "small", std::move(image)));
    const std::vector<std::string> lines = said("flocfeat -in small -out f -val 100 -r 0");
    EXPECT_EQ("0 objects measured", lines.at(lines.size() - 3));
    EXPECT_TRUE(floats_at("f.are").empty());
}

TEST_F(CountingFrame, FlocfeatMessagesAndValues)
{
    const std::vector<std::string> expected = {
        "Using image from (0,0) to (19,19)...",
        "Using Gundersen frame from (2,2) to (17,17)...",
        "Allocating memory...",
        "Segmentating image...",
        "Measuring objects...",
        "3 objects measured",
        "Inserting data...",
        "Done!",
    };
    EXPECT_EQ(expected, said("flocfeat -in img -out f -val 100"));
    // B is a 5 x 5 block of one grey.
    const float b[] = {floats_at("f.are")[1], floats_at("f.per")[1], floats_at("f.vol")[1], floats_at("f.rou")[1],
                       floats_at("f.rad")[1], floats_at("f.ecc")[1], floats_at("f.ste")[1], floats_at("f.ori")[1]};
    EXPECT_EQ(25.0f, b[0]);
    EXPECT_EQ(16.0f, b[1]);
    EXPECT_EQ(25.0f, b[2]);
    EXPECT_NEAR(256.0 / (4 * M_PI * 25), b[3], 1e-5);
    EXPECT_NEAR(sqrt(2.0), b[4], 1e-5);  // centroid (2,2): the rim lies 2 to 2 sqrt 2 from it
    EXPECT_EQ(0.0f, b[5]);
    EXPECT_EQ(0.0f, b[6]);
    EXPECT_EQ(0.0f, b[7]);
}

TEST_F(CountingFrame, ImgfeatMessagesAndMoments)
{
    const std::vector<std::string> expected = {
        "Using image from (0,0) to (19,19)...",
        "Using Gundersen frame from (2,2) to (17,17)...",
        "Selecting threshold...",
        "Using threshold: 10",
        "Allocating memory...",
        "Segmentating image...",
        "Measuring objects...",
        "Calculating features...",
        "Inserting data...",
        "Done!",
    };
    EXPECT_EQ(expected, said("imgfeat -in img -out f -val -20"));
    const std::vector<std::string> members = members_of("f");
    ASSERT_EQ(41u, members.size());
    EXPECT_EQ("thres", members[0]);
    EXPECT_EQ("are_mea", members[1]);
    EXPECT_EQ("are_var", members[2]);
    EXPECT_EQ("per_mea", members[6]);
    EXPECT_EQ("ori_ent", members[40]);
    EXPECT_EQ((std::vector<int32_t>{10}), ints_at("f.thres"));
    // Areas 20, 25 and 24.
    EXPECT_NEAR(23.0, floats_at("f.are_mea")[0], 1e-5);
    EXPECT_NEAR((9 + 4 + 1) / 3.0, floats_at("f.are_var")[0], 1e-5);
    EXPECT_NEAR(log(3.0), floats_at("f.are_ent")[0], 1e-5);
    // Every region is an axis-aligned block: orientation 0 or -90, scaled by 10.
    EXPECT_TRUE(isnan(floats_at("f.ste_ske")[0]));  // one value, no spread: 0 / 0
    EXPECT_EQ(0.0f, floats_at("f.ste_var")[0]);
}

TEST_F(CountingFrame, ImgfeatWithAGivenThresholdWritesNoQuantile)
{
    const std::vector<std::string> lines = said("imgfeat -in img -out f -val 40");
    EXPECT_EQ("Allocating memory...", lines.at(2));  // no selection
    EXPECT_EQ((std::vector<int32_t>{40}), ints_at("f.thres"));
    EXPECT_EQ("are_mea", members_of("f")[1]);
}

TEST_F(CountingFrame, ImgfeatRule200WritesTheQuantile)
{
    ASSERT_EQ(0, run("imgfeat -in img -out f -val -200"));
    const std::vector<std::string> members = members_of("f");
    ASSERT_EQ(42u, members.size());
    EXPECT_EQ("quant", members[1]);
    // Level 10 first gives the six regions; up to it lie the pixels of all
    // but F, which sits in the first column.
    EXPECT_EQ((std::vector<int32_t>{10}), ints_at("f.thres"));
    EXPECT_NEAR(100.0 * (20 + 25 + 24 + 25 + 21) / 400, floats_at("f.quant")[0], 1e-4);
}

TEST_F(CountingFrame, Minus300)
{
    ASSERT_EQ(0, run("imgfeat -in img -out i -val -300"));
    EXPECT_EQ((std::vector<int32_t>{-1}), ints_at("i.thres"));  // minima segmentation
    EXPECT_EQ(41u, members_of("i").size());
    const std::vector<std::string> lines = said("flocfeat -in img -out f -val -300");
    EXPECT_EQ("Using threshold: -300", lines.at(3));  // 300 percent: no level reaches it
    for (const char *name : {"f.are", "f.per", "f.vol", "f.rou", "f.rad", "f.ecc", "f.ste", "f.ori"})
        EXPECT_TRUE(floats_at(name).empty()) << name;
}

TEST_F(CountingFrame, NothingMeasuredIsABustedDistribution)
{
    const std::vector<std::string> lines = said("imgfeat -in img -out f -val 5");
    const std::vector<std::string> busted(8, "Busted distribution");
    ASSERT_EQ(16u, lines.size());
    EXPECT_EQ("Calculating features...", lines[5]);
    EXPECT_EQ(busted, std::vector<std::string>(lines.begin() + 6, lines.begin() + 14));
    for (const std::string &member : members_of("f")) {
        if (member != "thres") {
            EXPECT_EQ((std::vector<float>{0}), floats_at(("f." + member).c_str())) << member;
        }
    }
}

// A bar one pixel high and 8000 long: its eccentricity is near 3.6e9, far
// beyond 32 bits, and no table is sized by it.
TEST_F(CountingFrame, ALongBarHasAHugeEccentricity)
{
    image_ptr image = grey_image(8200, 3, 200);
    fill_rect(*image, 1, 8000, 1, 1);
    ASSERT_EQ(0, register_image(sys(), "bar", std::move(image)));
    ASSERT_EQ(0, run("imgfeat -in bar -out f -val 100 -r 0"));
    const double mu20 = (8000.0 * 8000.0 - 1) / 12;
    EXPECT_NEAR(mu20 * mu20 / 8000, floats_at("f.ecc_mea")[0], 1e-3 * mu20 * mu20 / 8000);
    EXPECT_EQ(0.0f, floats_at("f.ecc_var")[0]);
    EXPECT_EQ(0.0f, floats_at("f.ecc_ent")[0]);
    EXPECT_EQ(8000.0f, floats_at("f.are_mea")[0]);
}

// Boxes and measures beyond x = 32767.
TEST_F(CountingFrame, AWideImage)
{
    image_ptr image = grey_image(40000, 3, 200);
    fill_rect(*image, 39975, 39999, 1, 1);
    fill_rect(*image, 32760, 32789, 0, 1);
    ASSERT_EQ(0, register_image(sys(), "wide", std::move(image)));
    ASSERT_EQ(0, run("flocfeat -in wide -out f -val 100 -r 0"));
    EXPECT_EQ((std::vector<float>{60, 25}), floats_at("f.are"));
    EXPECT_EQ((std::vector<float>{60, 25}), floats_at("f.per"));
    EXPECT_EQ((std::vector<float>{0, 0}), floats_at("f.ori"));
}

TEST_F(CountingFrame, Failures)
{
    add_floats("", "taken", {1});
    EXPECT_TRUE(said("imgfeat -in nothing -out f -val 3", ERR_NOT_FOUND).empty());
    EXPECT_TRUE(said("flocfeat -in taken -out f -val 3", ERR_TYPE_OR_USAGE).empty());
    EXPECT_EQ("Inserting data...", said("imgfeat -in img -out taken -val 100", ERR_ENTRY_EXISTS).back());
    EXPECT_EQ("Inserting data...", said("flocfeat -in img -out taken -val 100", ERR_ENTRY_EXISTS).back());
    EXPECT_EQ((std::vector<float>{1}), floats_at("taken"));
}

// ---- Threshold selection ------------------------------------------------------------

// 5 x 3: off the first row and column the levels 40 (2), 60 (3), 100, 200
// and 250 (1 each); N = 15 counts the zeros of the first row and column too.
image_ptr selection_fixture()
{
    image_ptr image = grey_image(5, 3, 0);
    const unsigned char rows[2][4] = {{40, 40, 60, 200}, {60, 60, 100, 250}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            image->rows[y + 1][x + 1] = rows[y][x];
    return image;
}

TEST(ThresholdSelection, Rules)
{
    image_ptr image = selection_fixture();
    const struct {
        int32_t code;
        frame_command command;
        int32_t threshold;
    } cases[] = {
        {-103, frame_command::imgfeat, 60},    // the most frequent level
        {-102, frame_command::flocfeat, 54},   // 810 / 15
        {-101, frame_command::imgfeat, 200},   // 7 of 15 reached at 200
        {-40, frame_command::imgfeat, 100},    // exactly 6 of 15 counts as reached
        {-50, frame_command::flocfeat, 250},   // 7.5
        {-60, frame_command::imgfeat, -60},    // 9 are never reached
        {-150, frame_command::imgfeat, -150},
        {-300, frame_command::imgfeat, -1},
        {-300, frame_command::flocfeat, -300},
        {-200, frame_command::flocfeat, 40},   // no region of 20 at any level: the first
        {INT32_MIN, frame_command::flocfeat, INT32_MIN},
    };
    for (const auto &c : cases) {
        const threshold_choice choice = select_threshold(*image, c.code, c.command);
        EXPECT_EQ(c.threshold, choice.threshold) << c.code;
        EXPECT_EQ(0.0, choice.quantile) << c.code;
    }
    const threshold_choice quantile = select_threshold(*image, -200, frame_command::imgfeat);
    EXPECT_EQ(40, quantile.threshold);
    EXPECT_DOUBLE_EQ(100.0 * 2 / 15, quantile.quantile);
}

TEST(ThresholdSelection, TheFirstOfEqualCountsWins)
{
    image_ptr image = drawn_image({"000", "012", "021"});  // off the edges: 20, 40, 40, 20
    EXPECT_EQ(20, select_threshold(*image, -103, frame_command::imgfeat).threshold);
}

// One column: the selection histogram is empty.
TEST(ThresholdSelection, AnEmptyHistogramKeepsTheCode)
{
    image_ptr image = drawn_image({"1", "2", "3", "4", "5"});
    for (int32_t code : {-103, -101, -200, -30}) {
        const threshold_choice choice = select_threshold(*image, code, frame_command::imgfeat);
        EXPECT_EQ(code, choice.threshold) << code;
        EXPECT_EQ(0.0, choice.quantile) << code;
    }
    EXPECT_EQ(0, select_threshold(*image, -102, frame_command::imgfeat).threshold);  // 0 / N
}

}  // namespace
}  // namespace ril

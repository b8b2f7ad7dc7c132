// Blob points: extreme points of an im image, centres of mass and the
// counting-frame code of blobs, and the blob input all blob words share.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "image/blobs/blob_points.h"
#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

struct pixel {
    int32_t x, y;
    uint32_t level;
};

class BlobPoints : public FieldHost {
protected:
    BlobPoints() : FieldHost(toolbox_commands, 0) {}

    // An 8-bit image of `ground` with the listed pixels set.
    void make_image(const char *name, int32_t width, int32_t height, uint32_t ground,
                    const std::vector<pixel> &pixels = {})
    {
        im_image *im = im_create(IM_PACKED, 8, width, height, 0, 0, 0);
        ASSERT_TRUE(im);
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                im_put_pixel(im, x, y, ground << 24);
        for (const pixel &p : pixels)
            im_put_pixel(im, p.x, p.y, p.level << 24);
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    // Points "pts" with the given coordinates.
    void make_points(const std::vector<int32_t> &x, const std::vector<int32_t> &y)
    {
        add_ints("pts", "x", x);
        add_ints("pts", "y", y);
    }

    // The points imtopbottompoints wrote into "out", as "(x,y,c)" texts.
    std::vector<std::string> points_of(const char *frame)
    {
        const std::string f = frame;
        const std::vector<float> x = floats_at((f + ".x").c_str()), y = floats_at((f + ".y").c_str());
        const std::vector<int32_t> c = ints_at((f + ".c").c_str());
        std::vector<std::string> out;
        for (size_t k = 0; k < x.size() && k < y.size() && k < c.size(); k++)
            out.push_back("(" + std::to_string(static_cast<int>(x[k])) + "," + std::to_string(static_cast<int>(y[k])) +
                          "," + std::to_string(c[k]) + ")");
        return out;
    }
};

using points = std::vector<std::string>;

// ---- imtopbottompoints ---------------------------------------------------------------

// The marking written plainly: every pixel's window scanned in full, then
// in raster order a mark with a neighbour of the same mark goes.
std::vector<uint8_t> plain_extreme_marks(const float_plane &p, const extreme_search &search)
{
    const int64_t w = p.width, h = p.height, s = search.half_size;
    std::vector<uint8_t> marks(p.values.size(), mark_none);
    for (int64_t y = 0; y < h; y++)
        for (int64_t x = 0; x < w; x++) {
            bool top = search.top, bottom = search.bottom;
            for (int64_t k = std::max<int64_t>(y - s, 0); k < std::min(h - 1, y + s); k++)
                for (int64_t l = std::max<int64_t>(x - s, 0); l < std::min(w - 1, x + s); l++) {
                    if (k == y || l == x)
                        continue;
                    const float v = p.at(x, y), q = p.at(l, k);
                    top = top && (search.allow_equal ? v >= q : v > q);
                    bottom = bottom && (search.allow_equal ? v <= q : v < q);
                }
            marks[static_cast<size_t>(y * w + x)] = bottom ? mark_bottom : top ? mark_top : mark_none;
        }
    for (uint8_t kind : {mark_top, mark_bottom}) {
        if ((kind == mark_top && !search.top) || (kind == mark_bottom && !search.bottom))
            continue;
        for (int64_t y = 0; y < h; y++)
            for (int64_t x = 0; x < w; x++) {
                bool beside = false;
                for (int64_t k = std::max<int64_t>(y - 1, 0); k <= std::min(h - 1, y + 1); k++)
                    for (int64_t l = std::max<int64_t>(x - 1, 0); l <= std::min(w - 1, x + 1); l++)
                        beside = beside || ((k != y || l != x) && marks[static_cast<size_t>(k * w + l)] == kind);
                uint8_t &m = marks[static_cast<size_t>(y * w + x)];
                if (m == kind && beside)
                    m = mark_none;
            }
    }
    return marks;
}

TEST(ExtremeMarks, MatchTheFullWindowScanOnRandomPlanes)
{
    // Few levels make ties, which only the equal-allowing test admits;
    // infinities sit at the ends of every comparison; a NaN anywhere makes
    // every comparison with it fail. Windows from none to wider than the
    // plane, planes down to a single row or column.
    struct plane_case {
        int32_t width, height;
        uint32_t levels;
        float odd_value;  // written at a few places when not 0
    };
    const plane_case cases[] = {
        {37, 29, 4, 0},        {37, 29, 1000, 0},     {1, 23, 3, 0},          {23, 1, 3, 0},
        {2, 2, 2, 0},          {37, 29, 5, INFINITY}, {37, 29, 5, -INFINITY}, {37, 29, 5, NAN},
        {1, 23, 3, -INFINITY}, {23, 1, 3, INFINITY},
    };
    std::mt19937 rng(17);
    for (const plane_case &c : cases) {
        float_plane plane;
        plane.width = c.width;
        plane.height = c.height;
        for (int32_t i = 0; i < c.width * c.height; i++)
            plane.values.push_back(static_cast<float>(rng() % c.levels) * 0.5f);
        if (c.odd_value != 0)
            for (size_t i = 3; i < plane.values.size(); i += 97)
                plane.values[i] = c.odd_value;
        for (int64_t s : {-1, 0, 1, 2, 3, 5, 40})
            for (bool equal : {false, true})
                for (auto [top, bottom] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}}) {
                    extreme_search search;
                    search.half_size = s;
                    search.allow_equal = equal;
                    search.top = top;
                    search.bottom = bottom;
                    EXPECT_EQ(plain_extreme_marks(plane, search), extreme_marks(plane, search))
                        << c.width << "x" << c.height << " levels " << c.levels << " odd value " << c.odd_value
                        << " s " << s << " equal " << equal << " top " << top << " bottom " << bottom;
                }
    }
}

TEST_F(BlobPoints, ExtremePointsOfSmallScenes)
{
    struct scene {
        const char *what;
        std::vector<pixel> pixels;
        const char *options;
        points expected;
    };
    const scene scenes[] = {
        {"one bright pixel", {{3, 3, 200}}, "", {"(3,3,1)"}},
        // The dark pixels become bottom points; thinning keeps the last of them.
        {"one bright pixel, equality allowed", {{3, 3, 200}}, "-neq", {"(3,3,1)", "(7,7,0)"}},
        // The own row is not compared: both are top points, the right one stays.
        {"two side by side", {{3, 3, 200}, {4, 3, 200}}, "", {"(4,3,1)"}},
        {"two touching diagonally", {{3, 3, 200}, {4, 4, 200}}, "", {}},
        {"two touching diagonally, equality allowed", {{3, 3, 200}, {4, 4, 200}}, "-neq", {"(4,4,1)", "(7,7,0)"}},
        // Every window is empty: every pixel is both kinds, the bottom mark wins.
        {"no window", {{3, 3, 200}}, "-s 0", {"(7,7,0)"}},
        {"no window, top points only", {{3, 3, 200}}, "-s 0 -t", {"(7,7,1)"}},
        {"a negative half size leaves every window empty", {}, "-s -2 -b", {"(7,7,0)"}},
    };
    int k = 0;
    for (const scene &s : scenes) {
        const std::string image = "im" + std::to_string(k), out = "out" + std::to_string(k++);
        make_image(image.c_str(), 8, 8, 10, s.pixels);
        const std::string line = "imtopbottompoints -i " + image + " -dout " + out + " " + s.options;
        ASSERT_EQ(0, run(line.c_str())) << s.what;
        EXPECT_EQ(s.expected, points_of(out.c_str())) << s.what;
    }
}

// The window runs from y - s up to, not including, y + s and the image's last
// row (columns alike): brighter pixels there do not spoil a top point.
TEST_F(BlobPoints, WindowStopsShortOfItsFarSideAndTheLastRow)
{
    make_image("im", 10, 10, 0, {{2, 2, 5}, {5, 5, 9}, {2, 8, 5}, {4, 9, 9}});
    ASSERT_EQ(0, run("imtopbottompoints -i im -dout out"));
    EXPECT_EQ((points{"(2,2,1)", "(5,5,1)", "(2,8,1)", "(4,9,1)"}), points_of("out"));
    EXPECT_EQ((std::vector<std::string>{"x", "y", "c"}), members_of("out"));
}

TEST_F(BlobPoints, KindFlagsChooseWhatIsWritten)
{
    make_image("im", 10, 10, 100, {{2, 2, 200}, {6, 6, 3}});
    const struct {
        const char *flags;
        points expected;
    } cases[] = {
        {"", {"(2,2,1)", "(6,6,0)"}},
        {"-t", {"(2,2,1)"}},
        {"-b", {"(6,6,0)"}},
        {"-t -b", {"(2,2,1)", "(6,6,0)"}},
    };
    int k = 0;
    for (const auto &c : cases) {
        const std::string out = "o" + std::to_string(k++);
        ASSERT_EQ(0, run(("imtopbottompoints -i im -dout " + out + " " + c.flags).c_str())) << c.flags;
        EXPECT_EQ(c.expected, points_of(out.c_str())) << c.flags;
    }
}

// A float image is compared as it stands, fractions included.
TEST_F(BlobPoints, FloatImagesKeepTheirFractions)
{
    im_image *im = im_create(IM_FLOAT, 32, 6, 6, 0, 0, 0);
    ASSERT_TRUE(im);
    im_put_pixel(im, 2, 2, im_bits_of(0.75f));
    im_put_pixel(im, 3, 3, im_bits_of(0.5f));
    ASSERT_EQ(0, im_register(sys(), "f", im));
    ASSERT_EQ(0, run("imtopbottompoints -i f -dout out -s 2 -t"));
    EXPECT_EQ((points{"(2,2,1)"}), points_of("out"));
}

TEST_F(BlobPoints, ExtremePointsRefusals)
{
    make_image("im", 8, 8, 10, {{3, 3, 200}});
    add_ints("", "field", {1});
    EXPECT_EQ(-104, run("imtopbottompoints -i none -dout out"));
    EXPECT_EQ(-118, run("imtopbottompoints -i field -dout out"));
    EXPECT_EQ(-3, run("imtopbottompoints -i im"));
    // -dout naming a field: its creation fails.
    EXPECT_EQ(-100, run("imtopbottompoints -i im -dout field"));
    // An existing frame of another record count: -203, nothing added.
    add_ints("busy", "n", {1, 2, 3});
    EXPECT_EQ(-203, run("imtopbottompoints -i im -dout busy"));
    EXPECT_EQ((std::vector<std::string>{"n"}), members_of("busy"));
    // One field already there: those before it stay.
    add_floats("half", "c", {0.0f});
    EXPECT_EQ(-100, run("imtopbottompoints -i im -dout half"));
    EXPECT_EQ((std::vector<std::string>{"c", "x", "y"}), members_of("half"));
}

// ---- Blob input ------------------------------------------------------------------------

TEST_F(BlobPoints, BlobInputIsCheckedBeforeAnythingIsAdded)
{
    make_image("im", 100, 80, 0);
    make_points({1, 2, 6, 0, 4}, {0, 0, 0, 0, 0});
    add_class("far", "c0", {0, 10});
    add_class("neg", "c0", {-1});
    add_ints("odd", "x", {1, 2, 3});
    add_ints("odd", "y", {1, 2, 3});
    shorten("odd.y");
    add_floats("flt", "x", {1.0f});
    add_ints("flt", "y", {1});
    add_class("cl", "c0", {0, 1});
    add_ints("", "plain", {0});
    const struct {
        const char *options;
        int expected;
    } cases[] = {
        {"-c far -d pts -dout o1", -208},  // record 10 of 5-record fields
        {"-c neg -d pts -dout o2", -208},
        {"-c cl -d odd -dout o3", -203},   // "x" and "y" of different lengths
        {"-c cl -d flt -dout o4", -118},   // "x" not an int field
        {"-c cl -d none -dout o5", -104},
        {"-c none -d pts -dout o6", -3},   // any failure to read class data
        {"-c pts -d pts -dout o7", -3},    // a data frame is no class data
        {"-c plain -d pts -dout o8", -3},
        {"-c cl -d pts -dout plain", -100},
        {"-c cl -d pts", -3},
    };
    for (const char *word : {"immasspoints", "imgundersen"})
        for (const auto &c : cases) {
            const std::string line = std::string(word) + " -i im " + c.options;
            EXPECT_EQ(c.expected, run(line.c_str())) << line;
        }
    for (const char *out : {"o1", "o2"})
        EXPECT_TRUE(members_of(out).empty()) << out;
}

// ---- immasspoints ----------------------------------------------------------------------

TEST_F(BlobPoints, MassPointsAreClassMeansInClassOrder)
{
    make_points({1, 2, 6, 7, 3}, {4, 5, 9, 2, 0});
    add_class("cl", "c0", {0, 1, 2});
    add_class("cl", "c1", {4});
    add_class("cl", "c2", {});  // no members: the centre is (0, 0)
    add_class("cl", "c3", {3, 0});
    ASSERT_EQ(0, run("immasspoints -i anything -c cl -d pts -dout m"));
    EXPECT_EQ((std::vector<std::string>{"blob", "x", "y"}), members_of("m"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), ints_at("m.blob"));
    EXPECT_EQ((std::vector<float>{3.0f, 3.0f, 0.0f, 4.0f}), floats_at("m.x"));
    EXPECT_EQ((std::vector<float>{6.0f, 0.0f, 0.0f, 3.0f}), floats_at("m.y"));
}

// immasspoints and imgundersen fill one frame, one record per blob.
TEST_F(BlobPoints, MassPointsAndFrameCodesShareOneFrame)
{
    make_image("im", 100, 80, 0);
    make_points({95, 5, 50}, {40, 40, 40});
    add_class("cl", "c0", {0});
    add_class("cl", "c1", {1});
    ASSERT_EQ(0, run("immasspoints -i im -c cl -d pts -dout pp"));
    ASSERT_EQ(0, run("imgundersen -i im -c cl -d pts -dout pp"));
    EXPECT_EQ((std::vector<std::string>{"blob", "x", "y", "frame"}), members_of("pp"));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), ints_at("pp.frame"));
    // A third class does not fit the frame's two records.
    add_class("cl", "c2", {2});
    EXPECT_EQ(-203, run("imgundersen -i im -c cl -d pts -dout pp"));
}

// ---- imgundersen -----------------------------------------------------------------------

TEST_F(BlobPoints, CountingFrames)
{
    const struct {
        int32_t mode, value;
        blob_counting_frame expected;
    } cases[] = {
        {0, 10, {10, 8, 90, 72}},
        {0, 70, {50, 40, 50, 40}},  // at most half the image
        {0, -5, {0, 0, 100, 80}},
        {1, 7, {7, 7, 93, 73}},
        {1, -3, {-3, -3, 103, 83}},
    };
    for (const auto &c : cases) {
        blob_counting_frame f{};
        ASSERT_TRUE(counting_frame_of(c.mode, c.value, 100, 80, f));
        EXPECT_EQ(c.expected.left, f.left) << c.mode << " " << c.value;
        EXPECT_EQ(c.expected.top, f.top) << c.mode << " " << c.value;
        EXPECT_EQ(c.expected.right, f.right) << c.mode << " " << c.value;
        EXPECT_EQ(c.expected.bottom, f.bottom) << c.mode << " " << c.value;
    }
    blob_counting_frame f{};
    EXPECT_FALSE(counting_frame_of(2, 10, 100, 80, f));

    // Sides of the 10, 8, 90, 72 frame, tested in order: inclusion first.
    const blob_counting_frame frame{10, 8, 90, 72};
    const struct {
        int64_t x, y;
        int32_t side;
    } sides[] = {
        {95, 40, 1}, {5, 40, 2},  {50, 40, 0}, {90, 100, 1}, {10, 8, 1},  {50, 0, 1},
        {9, 8, 2},   {10, 9, 2},  {50, 72, 2}, {91, 72, 1},  {89, 71, 0}, {11, 9, 0},
    };
    for (const auto &p : sides)
        EXPECT_EQ(p.side, frame_side(frame, p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(BlobPoints, GundersenCodesEachBlobByItsLastMember)
{
    make_image("im", 100, 80, 0);
    make_points({50, 95, 50, 5, 95, 50}, {40, 40, 40, 40, 40, 40});
    add_class("cl", "c0", {0, 1});  // last member (95, 40)
    add_class("cl", "c1", {2, 3});  // (5, 40)
    add_class("cl", "c2", {4, 5});  // (50, 40), though its first lies outside
    add_class("cl", "c3", {});      // no members: never counted
    ASSERT_EQ(0, run("imgundersen -i im -c cl -d pts -dout g"));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 0, 2}), ints_at("g.frame"));
    // At 70 percent the frame shrinks to the line x = 50, y = 40.
    ASSERT_EQ(0, run("imgundersen -i im -c cl -d pts -dout g70 -v 70"));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1, 2}), ints_at("g70.frame"));
    // Margins in pixels are not clamped: right = 100 - 96 = 4.
    ASSERT_EQ(0, run("imgundersen -i im -c cl -d pts -dout g1 -m 1 -v 96"));
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 2}), ints_at("g1.frame"));
}

TEST_F(BlobPoints, GundersenRefusesAnUnknownModeBeforeTouchingItsOutput)
{
    make_image("im", 100, 80, 0);
    make_points({1}, {1});
    add_class("cl", "c0", {0});
    EXPECT_EQ(-3, run("imgundersen -i im -c cl -d pts -dout g -m 2"));
    EXPECT_FALSE(exists("g"));
    EXPECT_EQ(-104, run("imgundersen -i none -c cl -d pts -dout g"));
    EXPECT_FALSE(exists("g"));
}

}  // namespace
}  // namespace ril

// The morphology and blob words through the toolbox: order of checks,
// element origins restored on every path, offset overflow, region filling's
// bound, painting on the 24-bit scale, and the blob records and classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

class MorphologyWords : public FieldHost {
protected:
    MorphologyWords() : FieldHost(toolbox_commands, 0) {}

    im_image *image(const char *name)
    {
        im_image *im = nullptr;
        EXPECT_EQ(0, im_lookup(sys(), name, &im)) << name;
        return im;
    }

    // '#' object (clear bit), '.' background (set bit).
    void make_binary(const char *name, const std::vector<std::string> &rows)
    {
        const int32_t h = static_cast<int32_t>(rows.size()), w = static_cast<int32_t>(rows[0].size());
        im_image *im = im_create(1, 1, w, h, 0, 0, 0);
        ASSERT_TRUE(im);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                im_put_pixel(im, x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0u : ~0u);
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    std::vector<std::string> rows_of(const char *name)
    {
        const im_image *im = image(name);
        std::vector<std::string> rows;
        if (!im)
            return rows;
        for (int32_t y = 0; y < im->height; y++) {
            std::string row;
            for (int32_t x = 0; x < im->width; x++)
                row += static_cast<int32_t>(im_get_pixel(im, x, y)) >= 0 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(MorphologyWords, ChecksComeInOrder)
{
    make_binary("a", {"##", "##"});
    make_binary("b3", {"###", "###", "###"});
    ASSERT_EQ(0, run("imcreate -n grey -t 2 -d 8 -w 2 -h 2"));
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imdilate -A none -B b3 -dest d", -104},
        {"imdilate -A grey -B none -dest d", ERR_BAD_PARAMETERS},  // A's type before B's look-up
        {"imdilate -A a -B none -dest d", -104},
        {"imdilate -A a -B grey -dest d", ERR_BAD_PARAMETERS},
        {"imunion -A a -B b3 -dest d", ERR_BAD_PARAMETERS},  // sizes differ
        {"imregionfill -A a -S b3 -B none -dest d", ERR_BAD_PARAMETERS},  // S's size before B
        {"imregionfill -A a -S a -B none -dest d", -104},
        {"imdilate -A a -B b3", ERR_BAD_PARAMETERS},  // -dest needed
        {"imtranslate -A grey -x 1", ERR_BAD_PARAMETERS},
        {"imskeleton -A grey -dest d", ERR_BAD_PARAMETERS},
        {"imareacoloring -src grey -mask grey -dest d", ERR_BAD_PARAMETERS},
        {"imareacoloring -src none -mask a -dest d", -104},
        {"imcomplement -A a -dest a", -100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("d"));
}

TEST_F(MorphologyWords, ElementOriginIsRestoredOnEveryPath)
{
    make_binary("dot", {".....", ".....", "..#..", ".....", "....."});
    make_binary("b3", {"###", "###", "###"});
    ASSERT_EQ(0, run("imdilate -A dot -B b3 -dest sq -x 1 -y 1"));
    EXPECT_EQ(rows_of("sq"), (std::vector<std::string>{".....", ".###.", ".###.", ".###.", "....."}));
    EXPECT_EQ(0, image("b3")->x_offset);
    EXPECT_EQ(0, image("b3")->y_offset);
    // -x/-y place the origin on the element as drawn: a cross stays a cross.
    make_binary("cross", {".#.", "###", ".#."});
    ASSERT_EQ(0, run("imdilate -A dot -B cross -dest plus -x 1 -y 1"));
    EXPECT_EQ(rows_of("plus"), (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));
    make_binary("all", {"#####", "#####", "#####", "#####", "#####"});
    ASSERT_EQ(0, run("imconnected -A all -S dot -B cross -dest grown -x 1 -y 1"));
    EXPECT_EQ(rows_of("grown"), rows_of("all"));
    // A failing registration after the work: the origin is back all the same.
    EXPECT_EQ(-100, run("imerode -A sq -B b3 -dest sq -x 1 -y 1"));
    EXPECT_EQ(0, image("b3")->x_offset);
    // An origin sum beyond the 32-bit range: -3, the offsets as they were.
    image("b3")->x_offset = 5;
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imdilate -A dot -B b3 -dest o -x 2147483647"));
    EXPECT_EQ(5, image("b3")->x_offset);
    EXPECT_FALSE(exists("o"));
}

TEST_F(MorphologyWords, TranslateAndReflectChangeTheViewInPlace)
{
    make_binary("a", {"#.", ".."});
    ASSERT_EQ(0, run("imtranslate -A a -x 2147483647 -y -3"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imtranslate -A a -x 2147483647"));
    EXPECT_EQ(2147483647, image("a")->x_offset);
    EXPECT_EQ(-3, image("a")->y_offset);
    ASSERT_EQ(0, run("imtranslate -A a -x -2147483647 -y 3"));
    EXPECT_EQ(0, image("a")->x_offset);
    EXPECT_EQ(0, image("a")->y_offset);
    ASSERT_EQ(0, run("imreflect -A a -x 1"));
    EXPECT_EQ(-1, image("a")->x_mirror);
    EXPECT_EQ(0, image("a")->y_mirror);
    ASSERT_EQ(0, run("imreflect -A a -x 5"));
    EXPECT_EQ(0, image("a")->x_mirror);
}

TEST_F(MorphologyWords, SetOperationsReadBThroughItsView)
{
    make_binary("a", {"#...", "#..."});
    make_binary("b", {"..#.", "...."});
    // With -x 2, result (0, 0) combines A(0, 0) with B's stored (2, 0).
    ASSERT_EQ(0, run("imintersection -A a -B b -dest i -x 2"));
    EXPECT_EQ(rows_of("i"), (std::vector<std::string>{"#...", "...."}));
    ASSERT_EQ(0, run("imdifference -A a -B b -dest d -x 2"));
    EXPECT_EQ(rows_of("d"), (std::vector<std::string>{"....", "#..."}));
    ASSERT_EQ(0, run("imunion -A a -B b -dest u"));
    EXPECT_EQ(rows_of("u"), (std::vector<std::string>{"#.#.", "#..."}));
    ASSERT_EQ(0, run("imcomplement -A a -dest c"));
    EXPECT_EQ(rows_of("c"), (std::vector<std::string>{".###", ".###"}));
}

TEST_F(MorphologyWords, RegionFillAndComponents)
{
    make_binary("ring", {".....", ".###.", ".#.#.", ".###.", "....."});
    make_binary("seed", {".....", ".....", "..#..", ".....", "....."});
    make_binary("b3", {"###", "###", "###"});
    ASSERT_EQ(0, run("imregionfill -A ring -S seed -B b3 -dest f -x 1 -y 1"));
    EXPECT_EQ(rows_of("f"), (std::vector<std::string>{".....", ".....", "..#..", ".....", "....."}));
    EXPECT_EQ(0, image("ring")->complement);
    make_binary("two", {"##..#", "....#", "....."});
    make_binary("s2", {".#...", ".....", "....."});
    ASSERT_EQ(0, run("imconnected -A two -S s2 -B b3 -dest k -x 1 -y 1"));
    EXPECT_EQ(rows_of("k"), (std::vector<std::string>{"##...", ".....", "....."}));
    // An element without its origin swings for ever: bounded, -3, nothing made.
    make_binary("open", {"....", "...."});
    make_binary("s3", {"#...", "...."});
    make_binary("shift", {".#."});
    image("shift")->x_offset = 1;
    make_binary("none", {"....", "...."});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imregionfill -A none -S s3 -B shift -dest g"));
    EXPECT_FALSE(exists("g"));
    EXPECT_EQ(0, image("none")->complement);
    EXPECT_EQ(1, image("shift")->x_offset);
}

TEST_F(MorphologyWords, AreaColoringPaintsOnTheTwentyFourBitScale)
{
    make_binary("mask", {"#.", ".#"});
    ASSERT_EQ(0, run("imcreate -n g -t 2 -d 8 -w 2 -h 2 -ti 4"));
    ASSERT_EQ(0, run("imareacoloring -src g -mask mask -dest p -color 65536"));
    EXPECT_EQ(1u, im_get_pixel(image("p"), 0, 0) >> 24);
    EXPECT_EQ(1u, im_get_pixel(image("p"), 1, 1) >> 24);
    EXPECT_EQ(255u, im_get_pixel(image("p"), 1, 0) >> 24);  // imcreate's 8-bit pixels read 255
    EXPECT_EQ(4, image("p")->time_index);
    ASSERT_EQ(0, run("imareacoloring -src g -mask mask -dest w -color 16711680"));
    EXPECT_EQ(255u, im_get_pixel(image("w"), 0, 0) >> 24);
    ASSERT_EQ(0, run("imareacoloring -src g -mask mask -dest q -color 255"));
    EXPECT_EQ(0u, im_get_pixel(image("q"), 0, 0) >> 24);
}

TEST_F(MorphologyWords, SkeletonOfARectangleIsThin)
{
    make_binary("r", {"........", ".######.", ".######.", ".######.", "........"});
    ASSERT_EQ(0, run("imskeleton -A r -dest s -B whatever -x 3"));
    const std::vector<std::string> s = rows_of("s");
    int object = 0;
    for (const std::string &row : s)
        for (char c : row)
            object += c == '#';
    EXPECT_GT(object, 0);
    EXPECT_LT(object, 8);
}

TEST_F(MorphologyWords, SegmentWritesRecordsAndClasses)
{
    make_binary("u", {"#..#.", "#..#.", "####.", "....#"});
    ASSERT_EQ(0, run("imsegment -src u -cout cc -dout d -blobindex true"));
    EXPECT_EQ(members_of("d"), (std::vector<std::string>{"blob", "x", "y"}));
    EXPECT_EQ(ints_at("d.x"), (std::vector<int32_t>{0, 3, 0, 3, 0, 1, 2, 3, 4}));
    EXPECT_EQ(ints_at("d.y"), (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(ints_at("d.blob"), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(members_of("cc"), (std::vector<std::string>{"c0", "c1"}));
    EXPECT_EQ(ints_at("cc.c1"), (std::vector<int32_t>{8}));
    for (const char *v : {"TRUE", "yes"}) {
        const std::string line = std::string("imsegment -src u -cout c_") + v + " -dout d_" + v + " -blobindex " + v;
        ASSERT_EQ(0, run(line.c_str()));
        EXPECT_EQ(members_of((std::string("d_") + v).c_str()), (std::vector<std::string>{"x", "y"}));
    }
    // Only -dout taken: -100, and the new class data stays, empty.
    EXPECT_EQ(-100, run("imsegment -src u -cout fresh -dout d"));
    EXPECT_TRUE(exists("fresh"));
    EXPECT_TRUE(members_of("fresh").empty());
    // No foreground: no class, zero-length fields.
    make_binary("empty", {"...", "..."});
    ASSERT_EQ(0, run("imsegment -src empty -cout ce -dout de"));
    EXPECT_TRUE(members_of("ce").empty());
    EXPECT_TRUE(ints_at("de.x").empty());
    EXPECT_EQ(members_of("de"), (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(0, run("imcreate -n grey -t 2 -d 8 -w 2 -h 2"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imsegment -src grey -cout c9 -dout d9"));
    EXPECT_FALSE(exists("c9"));
}

TEST_F(MorphologyWords, FloodSegmentWritesLevels)
{
    im_image *im = im_create(2, 8, 3, 2, 0, 0, 0);
    ASSERT_TRUE(im);
    im_put_pixel(im, 1, 1, 200u << 24);
    ASSERT_EQ(0, im_register(sys(), "g", im));
    ASSERT_EQ(0, run("imfloodsegment -src g -cout fc -dout fd -blobindex true"));
    EXPECT_EQ(members_of("fd"), (std::vector<std::string>{"blob", "x", "y", "z"}));
    const std::vector<int32_t> z = ints_at("fd.z");
    ASSERT_EQ(6u, z.size());
    EXPECT_EQ(55, z.back());  // the grey-200 pixel comes last
    EXPECT_EQ(members_of("fc"), (std::vector<std::string>{"c0"}));
    EXPECT_EQ(-104, run("imfloodsegment -src none -cout x1 -dout x2"));
    EXPECT_FALSE(exists("x1"));
}

TEST_F(MorphologyWords, SegmentColoringPaintsChosenBlobs)
{
    ASSERT_EQ(0, run("imcreate -n g -t 2 -d 4 -w 3 -h 1 -li 7"));
    add_ints("s", "blob", {0, 0, 1, 0});
    add_ints("s", "x", {0, 1, 2, 5});  // the last record lies outside: skipped
    add_ints("s", "y", {0, 0, 0, 0});
    add_ints("i", "blob", {0, 1, 0});
    add_ints("i", "color", {0x10, 300, 0xA0});  // the later colour of blob 0 wins
    ASSERT_EQ(0, run("imsegmentcoloring -src g -dest p -s s -i i"));
    const im_image *p = image("p");
    ASSERT_TRUE(p);
    EXPECT_EQ(2u, p->pixel_type);
    EXPECT_EQ(4, p->depth);
    EXPECT_EQ(7, p->layer_index);
    // Bytes 0xA0, 0xA0 and 300's low byte 0x2C, back at 4 bits.
    EXPECT_EQ(0xAu, im_get_pixel(p, 0, 0) >> 28);
    EXPECT_EQ(0xAu, im_get_pixel(p, 1, 0) >> 28);
    EXPECT_EQ(0x2u, im_get_pixel(p, 2, 0) >> 28);
    // Fields of one frame with different lengths: -203, nothing made.
    add_ints("short", "blob", {0, 1});
    add_ints("short", "color", {5, 6});
    void *one = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 1, &one));
    ASSERT_EQ(0, replace_field_data(sys(), "short.color", TYPE_INT, 1, one));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("imsegmentcoloring -src g -dest q -s s -i short"));
    EXPECT_FALSE(exists("q"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imsegmentcoloring -src g -dest q -s s"));
    EXPECT_EQ(-104, run("imsegmentcoloring -src none -dest q"));
}

}  // namespace
}  // namespace ril

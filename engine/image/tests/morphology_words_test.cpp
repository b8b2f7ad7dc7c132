// The morphology and blob words through the toolbox: order of checks,
// element origins restored on every path, offset overflow, region filling's
// bound, painting on the 24-bit scale, and the blob records and classes.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/frames/class_access.h"
#include "image/blobs/segmentation.h"
#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// Tests run command lines through the toolbox and compare pictures as drawings: make_binary turns
// strings into a registered image, and rows_of turns an image back into strings. Direct calls on
// sys() are used where a test needs an entry that the commands do not hand out, such as an offset
// or a mirror flag.
class MorphologyWords : public FieldHost {
protected:
    MorphologyWords() : FieldHost(toolbox_commands, 0) {}

    // A failed look-up is recorded without ending the test, because a value-returning function
    // cannot use the ASSERT macros. rows_of copes with a null result, but the tests that
    // dereference it directly need a name that is known to exist.
    im_image *image(const char *name)
    {
        im_image *im = nullptr;
        EXPECT_EQ(0, im_lookup(sys(), name, &im)) << name;
        return im;
    }

    // '#' object (clear bit), '.' background (set bit).
    void make_binary(const char *name, const std::vector<std::string> &rows)
    {
        // The width comes from the first row, so the drawing needs at least one row and all rows
        // must be equally long; a shorter later row would be read past its end.
        const int32_t h = static_cast<int32_t>(rows.size()), w = static_cast<int32_t>(rows[0].size());
        im_image *im = im_create(1, 1, w, h, 0, 0, 0);
        // An ASSERT leaves only this helper. The calling test carries on and meets the missing
        // name at its next command.
        ASSERT_TRUE(im);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                im_put_pixel(im, x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0u : ~0u);
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    // A picture of the fixtures cut at a level: objects where it is below.
    void load_objects_below(const char *picture, int32_t level, const char *name)
    {
        // The picture's name serves both as the entry name and as the file name. RIL_SOURCE_DIR
        // has to be a string literal, since it is joined to its neighbours at compile time.
        const std::string load = std::string("imload -n ") + picture + " -f " RIL_SOURCE_DIR
                                 "/engine/image/tests/pictures/" + picture + ".gif";
        ASSERT_EQ(0, run(load.c_str()));
        // The cut is given on the 24-bit scale, just under halfway between two 8-bit levels. Level
        // 107 gives 107 * 65536 + 32767 = 7045119, which lies between 107 << 16 and 108 << 16, so
        // it coincides with neither.
        const std::string cut = std::string("imthreshold -src ") + picture + " -dest " + name + " -value " +
                                std::to_string(level << 16 | 0x7fff);
        ASSERT_EQ(0, run(cut.c_str()));
    }

    // Object pixels in each row.
    std::vector<int> row_counts(const char *name)
    {
        // One count per row, from the top down, so a difference from a peer's answer also shows
        // the row where it lies.
        std::vector<int> counts;
        for (const std::string &row : rows_of(name))
            counts.push_back(static_cast<int>(std::count(row.begin(), row.end(), '#')));
        return counts;
    }

    // Inverse of make_binary. A missing image gives no rows at all, so a comparison with a drawing
    // fails instead of crashing.
    std::vector<std::string> rows_of(const char *name)
    {
        const im_image *im = image(name);
        std::vector<std::string> rows;
        if (!im)
            return rows;
        for (int32_t y = 0; y < im->height; y++) {
            std::string row;
            // The binary pixel is the top bit of the value, which is the sign bit after the cast:
            // 0 stays 0 and becomes '#', while ~0u becomes -1 and turns into '.'.
            for (int32_t x = 0; x < im->width; x++)
                row += static_cast<int32_t>(im_get_pixel(im, x, y)) >= 0 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

// The 8-connected objects of rows of '#' and '.'.
size_t count_objects(std::vector<std::string> rows)
{
    // A flood fill with its own stack. The rows are passed by value because the fill erases each
    // object as it is counted, so a later pixel of the same object cannot start a second count.
    size_t count = 0;
    // The coordinates are signed so that the neighbour at -1 can be formed and then rejected by
    // the range test. With no rows the width is 0 and rows[0] is not touched.
    const int64_t h = static_cast<int64_t>(rows.size()), w = h ? static_cast<int64_t>(rows[0].size()) : 0;
    std::vector<std::pair<int64_t, int64_t>> stack;
    for (int64_t y = 0; y < h; y++)
        for (int64_t x = 0; x < w; x++) {
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '#')
                continue;
            count++;
            // Clearing comes before pushing, here and for the neighbours below, so a pixel enters
            // the stack at most once.
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
            stack.assign(1, {x, y});
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                // The 3 x 3 window includes the pixel itself, which is already cleared and
                // therefore skipped. Taking the diagonals in is what makes the objects
                // 8-connected.
                for (int64_t ny = py - 1; ny <= py + 1; ny++)
                    for (int64_t nx = px - 1; nx <= px + 1; nx++)
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                            rows[static_cast<size_t>(ny)][static_cast<size_t>(nx)] == '#') {
                            rows[static_cast<size_t>(ny)][static_cast<size_t>(nx)] = '.';
                            stack.push_back({nx, ny});
                        }
            }
        }
    return count;
}

// Several lines break two rules at once, and the code that comes back tells which check ran first.
// With -A grey -B none, for instance, a look-up of B before the type check on A would give -104
// instead.
TEST_F(MorphologyWords, ChecksComeInOrder)
{
    make_binary("a", {"##", "##"});
    make_binary("b3", {"###", "###", "###"});
    // The grey image has the same 2 x 2 size as "a", so the cases that use it fail on its type and
    // not on a difference in size.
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
    // The command line goes into the failure message, since the codes alone would not tell the
    // cases apart.
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // One check after the loop is enough, because the refused commands that name a new destination
    // all use "d".
    EXPECT_FALSE(exists("d"));
}

// The word's -x and -y act on the element's own offsets while it runs, so the stored element has
// to be looked at again after success, after a late failure and after an early refusal.
TEST_F(MorphologyWords, ElementOriginIsRestoredOnEveryPath)
{
    make_binary("dot", {".....", ".....", "..#..", ".....", "....."});
    make_binary("b3", {"###", "###", "###"});
    // With the origin at the centre (1, 1) of the 3 x 3 element, the dot at (2, 2) grows evenly to
    // columns and rows 1 to 3. An origin left at the corner would shift the square.
    ASSERT_EQ(0, run("imdilate -A dot -B b3 -dest sq -x 1 -y 1"));
    EXPECT_EQ(rows_of("sq"), (std::vector<std::string>{".....", ".###.", ".###.", ".###.", "....."}));
    EXPECT_EQ(0, image("b3")->x_offset);
    EXPECT_EQ(0, image("b3")->y_offset);
    // -x/-y place the origin on the element as drawn: a cross stays a cross.
    make_binary("cross", {".#.", "###", ".#."});
    // A symmetric square would hide a distorted element; the cross would show one, because its
    // corners are empty.
    ASSERT_EQ(0, run("imdilate -A dot -B cross -dest plus -x 1 -y 1"));
    EXPECT_EQ(rows_of("plus"), (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));
    make_binary("all", {"#####", "#####", "#####", "#####", "#####"});
    // The growth has to run over several rounds: with the cross, the corner (0, 0) is four steps
    // away from the dot at (2, 2), two across and two up.
    ASSERT_EQ(0, run("imconnected -A all -S dot -B cross -dest grown -x 1 -y 1"));
    EXPECT_EQ(rows_of("grown"), rows_of("all"));
    // A failing registration after the work: the origin is back all the same.
    EXPECT_EQ(-100, run("imerode -A sq -B b3 -dest sq -x 1 -y 1"));
    // "sq" already exists, so the command fails only on its destination name, when the element has
    // been in use.
    EXPECT_EQ(0, image("b3")->x_offset);
    // An origin sum beyond the 32-bit range: -3, the offsets as they were.
    image("b3")->x_offset = 5;
    // The sum 5 + 2147483647 = 2147483652 is beyond the largest 32-bit value, 2147483647. The
    // offset starts at 5 because from 0 the same option would still fit.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imdilate -A dot -B b3 -dest o -x 2147483647"));
    EXPECT_EQ(5, image("b3")->x_offset);
    EXPECT_FALSE(exists("o"));
}

// These two words take no -dest: they alter the offsets and mirror flags of A itself, so the test
// reads the fields and not the pixels.
TEST_F(MorphologyWords, TranslateAndReflectChangeTheViewInPlace)
{
    make_binary("a", {"#.", ".."});
    // Offsets add up from call to call. This one goes from 0 exactly to the largest 32-bit value,
    // which is still accepted.
    ASSERT_EQ(0, run("imtranslate -A a -x 2147483647 -y -3"));
    // A second step of the same size would overflow, so it is refused, and the checks that follow
    // find both offsets as the first call left them.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imtranslate -A a -x 2147483647"));
    EXPECT_EQ(2147483647, image("a")->x_offset);
    EXPECT_EQ(-3, image("a")->y_offset);
    ASSERT_EQ(0, run("imtranslate -A a -x -2147483647 -y 3"));
    EXPECT_EQ(0, image("a")->x_offset);
    EXPECT_EQ(0, image("a")->y_offset);
    // The option switches the mirror flag between 0 and -1, and an axis that is not named keeps
    // its state.
    ASSERT_EQ(0, run("imreflect -A a -x 1"));
    EXPECT_EQ(-1, image("a")->x_mirror);
    EXPECT_EQ(0, image("a")->y_mirror);
    // The number itself is not stored: 5 flips the flag back to 0 just as 1 had set it to -1.
    ASSERT_EQ(0, run("imreflect -A a -x 5"));
    EXPECT_EQ(0, image("a")->x_mirror);
}

// A has objects at (0, 0) and (0, 1). Shifted by 2, B's object at stored (2, 0) meets the first of
// them, so the intersection keeps (0, 0) and the difference keeps (0, 1).
TEST_F(MorphologyWords, SetOperationsReadBThroughItsView)
{
    make_binary("a", {"#...", "#..."});
    make_binary("b", {"..#.", "...."});
    // With -x 2, result (0, 0) combines A(0, 0) with B's stored (2, 0).
    ASSERT_EQ(0, run("imintersection -A a -B b -dest i -x 2"));
    EXPECT_EQ(rows_of("i"), (std::vector<std::string>{"#...", "...."}));
    ASSERT_EQ(0, run("imdifference -A a -B b -dest d -x 2"));
    EXPECT_EQ(rows_of("d"), (std::vector<std::string>{"....", "#..."}));
    // Without -x, B's object shows at its stored column 2. Had the earlier shifts stayed on B, it
    // would fall on A's object at (0, 0) and the union would look like A.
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
    // The seed's eight neighbours are all ring pixels, so the fill cannot leave the hole. The
    // result holds the filled region alone, without the ring.
    ASSERT_EQ(0, run("imregionfill -A ring -S seed -B b3 -dest f -x 1 -y 1"));
    EXPECT_EQ(rows_of("f"), (std::vector<std::string>{".....", ".....", "..#..", ".....", "....."}));
    // The fill works on the background of A, and the complement flag of the stored image must read
    // 0 again afterwards.
    EXPECT_EQ(0, image("ring")->complement);
    make_binary("two", {"##..#", "....#", "....."});
    make_binary("s2", {".#...", ".....", "....."});
    // The seed at (1, 0) takes in its left neighbour. Two empty columns separate it from the
    // object at the right, more than a 3 x 3 element can bridge.
    ASSERT_EQ(0, run("imconnected -A two -S s2 -B b3 -dest k -x 1 -y 1"));
    EXPECT_EQ(rows_of("k"), (std::vector<std::string>{"##...", ".....", "....."}));
    // An element without its origin swings for ever: bounded, -3, nothing made.
    make_binary("open", {"....", "...."});
    make_binary("s3", {"#...", "...."});
    // Dilating with a single pixel moves a set instead of growing it, so a round need not contain
    // the one before and the fill may never settle.
    make_binary("shift", {".#."});
    image("shift")->x_offset = 1;
    // With no object in A, its background is the whole picture and A puts no barrier in the way of
    // the moving seed.
    make_binary("none", {"....", "...."});
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imregionfill -A none -S s3 -B shift -dest g"));
    EXPECT_FALSE(exists("g"));
    EXPECT_EQ(0, image("none")->complement);
    // The 1 is the value set above, not a default: the refusal must put back what the element had
    // before.
    EXPECT_EQ(1, image("shift")->x_offset);
}

// The holes of the coins' crop (levels 107 and up), and its components,
// beside scipy.ndimage's answers on the same pixels: binary_fill_holes, and
// label with the 8- and the 4-neighbourhood, the label of pixel (40, 30).
// Filling the holes is filling the background from the border, then taking
// the complement.
TEST_F(MorphologyWords, FillAndComponentsAgreeWithThePeerOnAPicture)
{
    // The threshold makes the dark pixels the objects, and the complement then turns the bright
    // coins into objects, which is the form the peer's answers are for.
    load_objects_below("coins", 107, "dark");
    ASSERT_EQ(0, run("imcomplement -A dark -dest bright"));
    const std::vector<std::string> coins = rows_of("bright");
    // The seeds are all the background pixels on the edge of the picture. Starting from a single
    // corner would miss background areas that the coins cut off from it along the edge.
    std::vector<std::string> border(coins.size(), std::string(coins[0].size(), '.'));
    for (size_t y = 0; y < coins.size(); y++)
        for (size_t x = 0; x < coins[y].size(); x++)
            if ((y == 0 || x == 0 || y + 1 == coins.size() || x + 1 == coins[y].size()) && coins[y][x] == '.')
                border[y][x] = '#';
    make_binary("border", border);
    make_binary("cross", {".#.", "###", ".#."});
    make_binary("b3", {"###", "###", "###"});
    // The cross spreads through the background by 4-neighbours, as binary_fill_holes does by
    // default. A full 3 x 3 element would leak through the diagonal gaps in a coin's outline and
    // lose the holes behind them.
    ASSERT_EQ(0, run("imregionfill -A bright -S border -B cross -dest outside -x 1 -y 1"));
    ASSERT_EQ(0, run("imcomplement -A outside -dest filled"));
    EXPECT_EQ(row_counts("filled"),
              (std::vector<int>{57, 60, 60, 60, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 62, 61, 59, 57, 58, 57, 54,
                                52, 50, 49, 49, 46, 42, 41, 38, 37, 33, 32, 27, 18, 3,  2,  0,  0,  1,  1,  0,  0,
                                2,  3,  5,  2,  0,  1,  1,  0,  0,  1,  4,  3,  2,  1,  0,  0,  0,  0,  0,  0,  0}));

    std::vector<std::string> dot(coins.size(), std::string(coins[0].size(), '.'));
    // The row index comes first, so pixel (40, 30) is dot[30][40].
    dot[30][40] = '#';
    make_binary("dot", dot);
    // A component can hold no more than the filled picture, and the 8-connected one no less than
    // the 4-connected one. Row 4 shows all three apart, with 62, 61 and 60 pixels.
    ASSERT_EQ(0, run("imconnected -A bright -S dot -B b3 -dest eight -x 1 -y 1"));
    EXPECT_EQ(row_counts("eight"),
              (std::vector<int>{57, 60, 60, 60, 61, 60, 60, 62, 61, 62, 61, 61, 62, 61, 60, 58, 59, 57, 56, 56, 53,
                                51, 49, 48, 48, 44, 40, 41, 38, 34, 32, 30, 27, 18, 3,  1,  0,  0,  0,  0,  0,  0,
                                0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}));
    ASSERT_EQ(0, run("imconnected -A bright -S dot -B cross -dest four -x 1 -y 1"));
    // From row 36 down both components are empty, although the filled picture still has pixels
    // there: those belong to other objects that the seed cannot reach.
    EXPECT_EQ(row_counts("four"),
              (std::vector<int>{56, 59, 59, 60, 60, 60, 60, 62, 61, 62, 61, 61, 62, 61, 60, 58, 58, 56, 55, 55, 53,
                                51, 49, 48, 48, 44, 40, 41, 38, 34, 32, 29, 27, 18, 3,  1,  0,  0,  0,  0,  0,  0,
                                0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}));
}

// Thinning keeps every object of the text's and the coins' crops, as
// scikit-image's thin does (14 and 5 objects, 8-connected); each crop holds
// an object of a 2 x 2 square, which both thinning sub-passes' rules clear.
TEST_F(MorphologyWords, SkeletonKeepsEveryObjectOfAPicture)
{
    // The expected object counts are tied to these levels, since another cut joins or splits
    // objects.
    const struct {
        const char *picture;
        int32_t level;
        size_t objects;
    } pictures[] = {{"text", 109, 14}, {"coins", 107, 5}};
    for (const auto &p : pictures) {
        load_objects_below(p.picture, p.level, "objects");
        ASSERT_EQ(0, run("imskeleton -A objects -dest lines"));
        const std::vector<std::string> objects = rows_of("objects"), lines = rows_of("lines");
        // The input is counted as well as the result, so a change in loading or thresholding shows
        // up here and is not mistaken for one in the thinning.
        EXPECT_EQ(p.objects, count_objects(objects)) << p.picture;
        EXPECT_EQ(p.objects, count_objects(lines)) << p.picture;
        // Thinning may only remove pixels, so a line pixel must lie on an object pixel. Equal
        // counts alone would also pass if objects had moved.
        for (size_t y = 0; y < lines.size(); y++)
            for (size_t x = 0; x < lines[y].size(); x++)
                EXPECT_FALSE(lines[y][x] == '#' && objects[y][x] != '#') << p.picture;
        // Each round uses "objects" and "lines" again, and a destination name that is taken makes
        // a command fail, so they have to go first. The call is qualified to reach the base
        // class's run, whose answer carries a result field.
        for (const char *name : {p.picture, "objects", "lines"})
            ASSERT_EQ(0, KernelHost::run(std::string("rm ") + name).result);
    }
}

TEST_F(MorphologyWords, AreaColoringPaintsOnTheTwentyFourBitScale)
{
    make_binary("mask", {"#.", ".#"});
    ASSERT_EQ(0, run("imcreate -n g -t 2 -d 8 -w 2 -h 2 -ti 4"));
    // The colour's top 8 of 24 bits reach an 8-bit pixel: 65536 >> 16 = 1. The mask's objects at
    // (0, 0) and (1, 1) are painted, and elsewhere the source shows through.
    ASSERT_EQ(0, run("imareacoloring -src g -mask mask -dest p -color 65536"));
    EXPECT_EQ(1u, im_get_pixel(image("p"), 0, 0) >> 24);
    EXPECT_EQ(1u, im_get_pixel(image("p"), 1, 1) >> 24);
    EXPECT_EQ(255u, im_get_pixel(image("p"), 1, 0) >> 24);  // imcreate's 8-bit pixels read 255
    EXPECT_EQ(4, image("p")->time_index);
    // 16711680 is 255 << 16, the largest 8-bit level.
    ASSERT_EQ(0, run("imareacoloring -src g -mask mask -dest w -color 16711680"));
    EXPECT_EQ(255u, im_get_pixel(image("w"), 0, 0) >> 24);
    // 255 lies wholly in the low 16 bits, so it paints 0. The source reads 255 at this pixel,
    // which shows that it was painted and not skipped.
    ASSERT_EQ(0, run("imareacoloring -src g -mask mask -dest q -color 255"));
    EXPECT_EQ(0u, im_get_pixel(image("q"), 0, 0) >> 24);
}

TEST_F(MorphologyWords, SkeletonOfARectangleIsThin)
{
    make_binary("r", {"........", ".######.", ".######.", ".######.", "........"});
    // "whatever" is not registered and the command still succeeds, so this word does not look at
    // -B or -x.
    ASSERT_EQ(0, run("imskeleton -A r -dest s -B whatever -x 3"));
    const std::vector<std::string> s = rows_of("s");
    // The rectangle has 6 * 3 = 18 object pixels. The bounds ask for a thin remainder without
    // fixing its exact shape: not empty, and fewer than 8 pixels.
    int object = 0;
    for (const std::string &row : s)
        for (char c : row)
            object += c == '#';
    EXPECT_GT(object, 0);
    EXPECT_LT(object, 8);
}

TEST_F(MorphologyWords, SegmentWritesRecordsAndClasses)
{
    // The pixel at (4, 3) touches the U only diagonally at (3, 2) and still becomes a blob of its
    // own, so blobs are 4-connected here. The two arms join in row 2 and must end up with one
    // number.
    make_binary("u", {"#..#.", "#..#.", "####.", "....#"});
    ASSERT_EQ(0, run("imsegment -src u -cout cc -dout d -blobindex true"));
    EXPECT_EQ(members_of("d"), (std::vector<std::string>{"blob", "x", "y"}));
    // Records are grouped by blob and run row by row within each, so entry i of x, y and blob
    // describes the same pixel.
    EXPECT_EQ(ints_at("d.x"), (std::vector<int32_t>{0, 3, 0, 3, 0, 1, 2, 3, 4}));
    EXPECT_EQ(ints_at("d.y"), (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(ints_at("d.blob"), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(members_of("cc"), (std::vector<std::string>{"c0", "c1"}));
    // A class lists record numbers, not coordinates: the lone pixel of blob 1 is record 8, after
    // the eight records 0 to 7 of blob 0.
    EXPECT_EQ(ints_at("cc.c1"), (std::vector<int32_t>{8}));
    for (const char *v : {"TRUE", "yes"}) {
        const std::string line = std::string("imsegment -src u -cout c_") + v + " -dout d_" + v + " -blobindex " + v;
        ASSERT_EQ(0, run(line.c_str()));
        // Only the exact lower-case "true" adds the blob field. Other spellings are accepted
        // without an error and leave it out.
        EXPECT_EQ(members_of((std::string("d_") + v).c_str()), (std::vector<std::string>{"x", "y"}));
    }
    // Only -dout taken: -100, and the new class data stays, empty.
    EXPECT_EQ(-100, run("imsegment -src u -cout fresh -dout d"));
    // The class data is made before the name given to -dout is found to be taken.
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
    // A source of the wrong type is refused earlier than that, before the class data is made.
    EXPECT_FALSE(exists("c9"));
}

// The classes written in one pass are the entries inserting them one by one
// makes: names, counts, records, usage and the one frame that holds each.
// Checkerboards give a blob per pixel; the long class data name runs into
// the path limit at "c1000", where both ways stop with -135.
TEST_F(MorphologyWords, SegmentClassesMatchOneByOneInsertion)
{
    struct segment_case {
        const char *what;
        // Width and height of the square picture. A checkerboard of side 48 gives 48 * 48 / 2 =
        // 1152 blobs, and side 64 gives 2048, enough to go past "c1000".
        int32_t side;
        int pattern;  // 0 noise, 1 checkerboard, 2 all object, 3 stripes
        size_t name_length;
    };
    const segment_case cases[] = {
        {"noise", 64, 0, 2},       {"checkerboard", 48, 1, 2}, {"all object", 16, 2, 2},
        {"stripes", 40, 3, 2},     {"noise, long name", 160, 0, 250}, {"checkerboard, long name", 64, 1, 250},
    };
    // A fixed seed makes the noise the same on each run. It is carried on from case to case, so
    // the two noise pictures do not start alike.
    uint32_t seed = 7;
    char tag = 'a';
    for (const segment_case &c : cases) {
        SCOPED_TRACE(c.what);
        // The tag moves on before its first use, so the names run from 'b' and the cases do not
        // collide in the one namespace.
        tag++;
        std::vector<std::string> rows(static_cast<size_t>(c.side), std::string(static_cast<size_t>(c.side), '.'));
        for (int32_t y = 0; y < c.side; y++)
            for (int32_t x = 0; x < c.side; x++) {
                // The unsigned product wraps modulo 2^32 by design. The noise is taken from bit
                // 16, because the lowest bit of such a generator merely alternates.
                seed = seed * 1103515245u + 12345u;
                const bool object = c.pattern == 0 ? (seed >> 16) % 2 == 0
                                    : c.pattern == 1 ? (x + y) % 2 == 0
                                    : c.pattern == 2 ? true
                                                     : x % 3 == 0;
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = object ? '#' : '.';
            }
        const std::string im = std::string("im") + tag, points = std::string("pts") + tag;
        // Both names must have the same length for the two ways to reach the path limit at the
        // same class: 250 + 1 + 4 = 255 characters with "c999", and 256 with "c1000".
        const std::string batch = std::string(c.name_length - 1, 'b') + tag;
        const std::string single = std::string(c.name_length - 1, 's') + tag;
        make_binary(im.c_str(), rows);
        // The code is kept and not asserted to be 0, since the cases with long names are meant to
        // fail.
        const int rc = run(("imsegment -src " + im + " -cout " + batch + " -dout " + points).c_str());
        // One by one: blob b's records are the run of equal blob numbers.
        ASSERT_EQ(0, create_cldata(sys(), single.c_str()));
        blob_records r;
        ASSERT_EQ(0, segment_binary(image(im.c_str()), r));
        int expected = 0;
        // starts holds one entry more than there are blobs, so blob b owns the records from
        // starts[b] up to but not including starts[b + 1]. The loop ends at the first failure,
        // which leaves the classes inserted until then for the comparison.
        for (size_t b = 0; b + 1 < r.starts.size() && expected == 0; b++) {
            std::vector<int32_t> members;
            for (size_t m = r.starts[b]; m < r.starts[b + 1]; m++)
                members.push_back(static_cast<int32_t>(m));
            expected = insert_class_copy(sys(), single.c_str(), ("c" + std::to_string(b)).c_str(), members);
        }
        EXPECT_EQ(expected, rc);
        // Makes sure that these cases really reach the limit; otherwise two equal successes would
        // pass unnoticed.
        if (c.name_length > 2) {
            EXPECT_EQ(ERR_PATH_TOO_LONG, rc);
        }
        const name_entry *got = find(batch.c_str()), *want = find(single.c_str());
        ASSERT_TRUE(got && want);
        // The counts must agree before the loop, which indexes both arrays by got->count.
        ASSERT_EQ(want->count, got->count);
        for (int i = 0; i < got->count; i++) {
            const name_entry *g = static_cast<name_entry **>(got->data)[i];
            const name_entry *w = static_cast<name_entry **>(want->data)[i];
            ASSERT_STREQ(w->name, g->name);
            ASSERT_EQ(w->type, g->type);
            ASSERT_EQ(w->usage, g->usage);
            ASSERT_EQ(w->count, g->count);
            // Comparing the bytes relies on the type and count checks just above: both entries
            // hold the same number of 32-bit record numbers.
            ASSERT_EQ(0, memcmp(w->data, g->data, static_cast<size_t>(g->count) * sizeof(int32_t)));
            // A class must have exactly one holder, and that holder must be the batch's own class
            // data.
            ASSERT_EQ(1, g->ref_count);
            ASSERT_EQ(got, g->referrers[0]);
            ASSERT_EQ(nullptr, g->prev);
        }
        // The classes are found by their names.
        if (got->count > 0) {
            // Reading the member array does not prove that a path resolves, so the last class is
            // also looked up as "name.cN", with N one less than the count.
            EXPECT_EQ(static_cast<name_entry **>(got->data)[got->count - 1],
                      find((batch + ".c" + std::to_string(got->count - 1)).c_str()));
        }
    }
}

TEST_F(MorphologyWords, FloodSegmentWritesLevels)
{
    im_image *im = im_create(2, 8, 3, 2, 0, 0, 0);
    ASSERT_TRUE(im);
    // Pixel values sit at the top of the 32-bit word, so an 8-bit grey is shifted up by 24.
    im_put_pixel(im, 1, 1, 200u << 24);
    ASSERT_EQ(0, im_register(sys(), "g", im));
    ASSERT_EQ(0, run("imfloodsegment -src g -cout fc -dout fd -blobindex true"));
    EXPECT_EQ(members_of("fd"), (std::vector<std::string>{"blob", "x", "y", "z"}));
    const std::vector<int32_t> z = ints_at("fd.z");
    ASSERT_EQ(6u, z.size());
    // The level runs against the grey: 255 - 200 = 55. All 3 * 2 = 6 pixels have a record.
    EXPECT_EQ(55, z.back());  // the grey-200 pixel comes last
    EXPECT_EQ(members_of("fc"), (std::vector<std::string>{"c0"}));
    EXPECT_EQ(-104, run("imfloodsegment -src none -cout x1 -dout x2"));
    EXPECT_FALSE(exists("x1"));
}

TEST_F(MorphologyWords, SegmentColoringPaintsChosenBlobs)
{
    ASSERT_EQ(0, run("imcreate -n g -t 2 -d 4 -w 3 -h 1 -li 7"));
    // Entry i of blob, x and y describes one pixel, so blob 0 has records at x = 0, 1 and 5, and
    // blob 1 has one at x = 2. The picture is 3 wide, which puts x = 5 outside.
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
    // Type, depth and layer index come from the source; the command line names none of them.
    EXPECT_EQ(7, p->layer_index);
    // Bytes 0xA0, 0xA0 and 300's low byte 0x2C, back at 4 bits.
    EXPECT_EQ(0xAu, im_get_pixel(p, 0, 0) >> 28);
    EXPECT_EQ(0xAu, im_get_pixel(p, 1, 0) >> 28);
    // 300 is 0x12C, its low byte is 0x2C, and a 4-bit pixel keeps the upper half, 2.
    EXPECT_EQ(0x2u, im_get_pixel(p, 2, 0) >> 28);
    // Fields of one frame with different lengths: -203, nothing made.
    add_ints("short", "blob", {0, 1});
    add_ints("short", "color", {5, 6});
    // Both fields start with two entries. Replacing the data of one with a single entry gives the
    // frame its unequal lengths.
    void *one = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 1, &one));
    ASSERT_EQ(0, replace_field_data(sys(), "short.color", TYPE_INT, 1, one));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("imsegmentcoloring -src g -dest q -s s -i short"));
    EXPECT_FALSE(exists("q"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imsegmentcoloring -src g -dest q -s s"));
    // -s and -i are both absent here, yet the answer is -104, so the source is looked up before
    // those options are required.
    EXPECT_EQ(-104, run("imsegmentcoloring -src none -dest q"));
}

}  // namespace
}  // namespace ril

// Blob labelling: 4-connectivity, blob numbering by first pixel, records in
// raster order within each blob, checked against a flood-fill reference.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "image/core/label_lists.h"
#include "image/blobs/segmentation.h"
#include "image/tests/binary_image_fixture.h"
#include "image/tests/label_list_records.h"

namespace ril {
namespace {

// Blob numbers by flood fill, blobs in the raster order of their first
// pixel, each blob's records in raster order.
blob_records reference(const im_image *im)
{
    const int32_t w = im->width, h = im->height;
    std::vector<int32_t> id(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    auto fg = [&](int32_t x, int32_t y) { return (im_get_pixel(im, x, y) & 0x80000000u) == 0; };
    int32_t blobs = 0;
    for (int32_t y = 0; y < h; y++) {
        for (int32_t x = 0; x < w; x++) {
            if (!fg(x, y) || id[static_cast<size_t>(y * w + x)] >= 0)
                continue;
            std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
            id[static_cast<size_t>(y * w + x)] = blobs;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                const int32_t nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
                for (int k = 0; k < 4; k++) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h || !fg(nx[k], ny[k]))
                        continue;
                    int32_t &slot = id[static_cast<size_t>(ny[k] * w + nx[k])];
                    if (slot < 0) {
                        slot = blobs;
                        stack.push_back({nx[k], ny[k]});
                    }
                }
            }
            blobs++;
        }
    }
    blob_records r;
    for (int32_t b = 0; b < blobs; b++) {
        r.starts.push_back(r.x.size());
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                if (id[static_cast<size_t>(y * w + x)] == b) {
                    r.blob.push_back(b);
                    r.x.push_back(x);
                    r.y.push_back(y);
                }
    }
    r.starts.push_back(r.x.size());
    return r;
}

void expect_same(const blob_records &got, const blob_records &want)
{
    EXPECT_EQ(got.starts, want.starts);
    EXPECT_EQ(got.blob, want.blob);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
}

TEST(Segmentation, ShapesGiveTheirBlobs)
{
    struct shape_case {
        const char *what;
        std::vector<std::string> rows;
        size_t blobs;
    };
    const shape_case cases[] = {
        {"all set", {"....", "...."}, 0},
        {"U shape", {"#..#", "#..#", "####"}, 1},
        {"diagonal contact", {"#.", ".#"}, 2},
        {"comb joined at the bottom", {"#.#.#.#", "#.#.#.#", "#######"}, 1},
        {"spiral", {"#####", "....#", "###.#", "#...#", "#####"}, 1},
        {"stairs", {"..#", ".##", "##."}, 1},
    };
    for (const shape_case &c : cases) {
        im_ptr im = binary_image(c.rows);
        blob_records got;
        ASSERT_EQ(segment_binary(im.get(), got), 0) << c.what;
        EXPECT_EQ(got.starts.size() - 1, c.blobs) << c.what;
        expect_same(got, reference(im.get()));
    }
    // The U's records follow the raster order of its box.
    im_ptr u = binary_image({"#..#", "#..#", "####"});
    blob_records got;
    ASSERT_EQ(segment_binary(u.get(), got), 0);
    EXPECT_EQ(got.x, (std::vector<int32_t>{0, 3, 0, 3, 0, 1, 2, 3}));
    EXPECT_EQ(got.y, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 2, 2}));
}

TEST(Segmentation, RandomImagesMatchFloodFill)
{
    // Noise at several densities makes chains of merges: every label must
    // resolve to its blob's first label. Rows wider than one 32-pixel word,
    // read plainly, complemented and through a shifted, mirrored view.
    std::mt19937 rng(11);
    for (int density : {30, 50, 60, 75}) {
        im_ptr im(im_create(1, 1, 37, 23, 0, 0, 0));
        for (int32_t y = 0; y < 23; y++)
            for (int32_t x = 0; x < 37; x++)
                im_put_pixel(im.get(), x, y, static_cast<int>(rng() % 100) < density ? 0u : ~0u);
        for (int view = 0; view < 3; view++) {
            im->complement = view == 1;
            im->x_offset = view == 2 ? 5 : 0;
            im->y_mirror = view == 2 ? ~0 : 0;
            blob_records got;
            ASSERT_EQ(segment_binary(im.get(), got), 0);
            expect_same(got, reference(im.get()));
        }
    }
}

TEST(Segmentation, RecordsReusedFromALargerRunHoldOnlyTheNewBlobs)
{
    // The records keep their memory between runs and are not zero-filled:
    // a smaller second image must leave nothing of the first behind.
    im_ptr big = binary_image({"#.#.#", ".#.#.", "#.#.#", "#####"});
    im_ptr small = binary_image({".#", "#."});
    blob_records got;
    ASSERT_EQ(segment_binary(big.get(), got), 0);
    ASSERT_EQ(segment_binary(small.get(), got), 0);
    expect_same(got, reference(small.get()));
    EXPECT_TRUE(got.z.empty());
}

TEST(Segmentation, ComplementTurnsSetPixelsIntoForeground)
{
    im_ptr im = binary_image({"#.", ".."});
    im->complement = 1;
    blob_records got;
    ASSERT_EQ(segment_binary(im.get(), got), 0);
    EXPECT_EQ(got.x, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(got.y, (std::vector<int32_t>{0, 1, 1}));
}

TEST(Segmentation, FloodFollowsTheSlotRules)
{
    // Greys  0   5   0
    //       200  0   9
    // (1, 1) opens its own list; at grey 9, slot 1 still holds the object
    // of (1, 0), so (2, 1) joins the lists of (2, 0) and (0, 0), not (1, 1).
    im_ptr im(im_create(2, 8, 3, 2, 0, 0, 0));
    const uint32_t greys[2][3] = {{0, 5, 0}, {200, 0, 9}};
    for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 3; x++)
            im_put_pixel(im.get(), x, y, greys[y][x] << 24);
    blob_records got;
    flood_segment(im.get(), got);
    EXPECT_EQ(got.starts, (std::vector<size_t>{0, 5, 6}));
    EXPECT_EQ(got.x, (std::vector<int32_t>{2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(got.y, (std::vector<int32_t>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(got.z, (std::vector<int32_t>{255, 255, 250, 246, 55, 255}));
    EXPECT_EQ(got.blob, (std::vector<int32_t>{0, 0, 0, 0, 0, 1}));
}

// The flood written over the general label lists, one pass per grey level:
// the plain form of the slot rules that the flat, bucketed flood must match
// record for record.
blob_records flood_by_label_lists(const im_image *im)
{
    const int32_t w = im->width, h = im->height;
    auto grey = [&](int32_t x, int32_t y) { return im->rows[y][x]; };
    label_lists state;
    std::vector<label_object *> slot(static_cast<size_t>(w), nullptr);
    for (int32_t v = 0; v < 256; v++)
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                if (grey(x, y) != v)
                    continue;
                const bool left = x > 0 && grey(x - 1, y) <= v;
                const bool up = y > 0 && grey(x, y - 1) <= v;
                label_object *&here = slot[static_cast<size_t>(x)];
                if (left && up) {
                    label_lists_merge(state, here, slot[static_cast<size_t>(x - 1)]);
                    label_node_add(state, here, x, y, 255 - v);
                } else if (left) {
                    here = slot[static_cast<size_t>(x - 1)];
                    label_node_add(state, here, x, y, 255 - v);
                } else if (up) {
                    label_node_add(state, here, x, y, 255 - v);
                } else {
                    here = label_list_new(state, x, y, 255 - v);
                }
            }
    return records_of_lists(state);
}

TEST(Segmentation, FloodMatchesTheLabelListsOnRandomImages)
{
    // Few grey levels make long runs of merges between lists born far apart
    // in the chain; many levels make many small lists. A ramp under the
    // noise joins lists into deep trees, level after level. One record set
    // serves every case, so a run after a larger one is checked too.
    struct flood_case {
        int32_t width, height;
        uint32_t levels;
        int32_t ramp;  // added grey per step of x + y
    };
    const flood_case cases[] = {
        {41, 29, 2, 0}, {41, 29, 3, 0}, {41, 29, 7, 0}, {41, 29, 256, 0}, {203, 157, 2, 0},
        {203, 157, 256, 0}, {203, 157, 4, 1}, {157, 203, 16, 2}, {1, 97, 3, 0}, {97, 1, 3, 0},
    };
    std::mt19937 rng(5);
    blob_records got;
    for (const flood_case &c : cases) {
        im_ptr im(im_create(2, 8, c.width, c.height, 0, 0, 0));
        for (int32_t y = 0; y < c.height; y++)
            for (int32_t x = 0; x < c.width; x++) {
                const uint32_t v = (rng() % c.levels + static_cast<uint32_t>(c.ramp * (x + y))) % 256;
                im_put_pixel(im.get(), x, y, v << 24);
            }
        flood_segment(im.get(), got);
        const blob_records want = flood_by_label_lists(im.get());
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " levels " +
                                 std::to_string(c.levels) + " ramp " + std::to_string(c.ramp);
        EXPECT_EQ(got.starts, want.starts) << name;
        EXPECT_EQ(got.blob, want.blob) << name;
        EXPECT_EQ(got.x, want.x) << name;
        EXPECT_EQ(got.y, want.y) << name;
        EXPECT_EQ(got.z, want.z) << name;
    }
}

}  // namespace
}  // namespace ril

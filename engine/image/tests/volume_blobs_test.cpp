// Volume blobs: 6-connected labelling through label lists, the centre,
// frame and feature words over three axes, and particles from darkness.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "image/core/im_image.h"
#include "image/image_modules.h"
#include "image/core/label_lists.h"
#include "image/tests/binary_image_fixture.h"
#include "image/tests/label_list_records.h"
#include "image/volumes/volume_blobs.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"
#include "testing/field_host.h"

namespace ril {
namespace {

using names = std::vector<std::string>;
using voxel = std::tuple<int32_t, int32_t, int32_t>;  // x, y, z
// Rows of one plane: '#' a foreground (clear) voxel, '.' a set one.
using plane_rows = std::vector<std::string>;

// Volumes are built as frames of separately registered slices, so a test can shuffle the frame
// order, give layer indices with gaps or mix in foreign members. The blob words take their input
// from the point and class fields made by make_blobs, which need no segmentation run first.
class VolumeBlobs : public FieldHost {
protected:
    VolumeBlobs() : FieldHost(toolbox_commands, 0) {}

    // A frame `name` whose members are the slices, in the order given;
    // layers[k] is slice k's layer index (k when not given).
    void make_frame(const char *name, const std::vector<im_image *> &slices, std::vector<int32_t> layers = {})
    {
        // A failed ASSERT leaves this helper but not the test that called it, so a later failure
        // in the test may have its cause here.
        ASSERT_EQ(0, create_frame_path(sys(), name, 0));
        for (size_t k = 0; k < slices.size(); k++) {
            ASSERT_TRUE(slices[k]);
            // The layer index is set before the slice is registered and linked. It may differ from
            // the position in the frame: layers {2, 0, 1} make the second slice plane 0.
            slices[k]->layer_index = k < layers.size() ? layers[k] : static_cast<int32_t>(k);
            // Slices are entries of their own, named like v_s0. The refusal test uses ok_s0 to
            // pass a plain image where a volume is expected.
            const std::string slice = std::string(name) + "_s" + std::to_string(k);
            ASSERT_EQ(0, im_register(sys(), slice.c_str(), slices[k]));
            ASSERT_EQ(0, link_into_frame(sys(), name, 0, 0, slice.c_str()));
        }
    }

    static im_image *binary_slice(const plane_rows &rows)
    {
        // The width comes from the first row, so rows must not be shorter than that. With no rows
        // there is no rows[0] to look at, and the slice becomes 0 x 0.
        const int32_t h = static_cast<int32_t>(rows.size()), w = h ? static_cast<int32_t>(rows[0].size()) : 0;
        im_image *im = im_create(IM_BINARY, 1, w, h, 0, 0, 0);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                im_put_pixel(im, x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? 0u : ~0u);
        return im;
    }

    // 8-bit slice of the given grey levels, row after row.
    static im_image *grey_slice(int32_t w, int32_t h, const std::vector<uint32_t> &levels)
    {
        // The level belongs in the top byte of the pixel word, and levels must hold at least w * h
        // entries, since the index y * w + x is not checked.
        im_image *im = im_create(IM_PACKED, 8, w, h, 0, 0, 0);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                im_put_pixel(im, x, y, levels[static_cast<size_t>(y * w + x)] << 24);
        return im;
    }

    void make_binary_volume(const char *name, const std::vector<plane_rows> &planes, std::vector<int32_t> layers = {})
    {
        // The layers list passes through unchanged; left empty, it makes the planes follow the
        // order in which they are written.
        std::vector<im_image *> slices;
        for (const plane_rows &rows : planes)
            slices.push_back(binary_slice(rows));
        make_frame(name, slices, layers);
    }

    // The records imsegment3d wrote into `frame`, in record order.
    std::vector<voxel> voxels_of(const char *frame)
    {
        const std::string f = frame;
        const std::vector<int32_t> x = ints_at((f + ".x").c_str()), y = ints_at((f + ".y").c_str()),
                                   z = ints_at((f + ".z").c_str());
        std::vector<voxel> out;
        // Stopping at the shortest field keeps a missing or short one from being read past its
        // end. It then shows up as a difference in the caller's comparison.
        for (size_t k = 0; k < x.size() && k < y.size() && k < z.size(); k++)
            out.emplace_back(x[k], y[k], z[k]);
        return out;
    }

    // Points "pts" with int "x", "y", "z", and one class per member list in "cl".
    void make_blobs(const std::vector<int32_t> &x, const std::vector<int32_t> &y, const std::vector<int32_t> &z,
                    const std::vector<std::vector<int32_t>> &classes)
    {
        // Class members are record numbers, that is, indices into the three lists. The classes are
        // named c0, c1 and so on in the order given, and an empty member list still makes a class.
        add_ints("pts", "x", x);
        add_ints("pts", "y", y);
        add_ints("pts", "z", z);
        int k = 0;
        for (const auto &members : classes)
            add_class("cl", ("c" + std::to_string(k++)).c_str(), members);
    }
};

// ---- imsegment3d ---------------------------------------------------------------------

TEST_F(VolumeBlobs, SegmentsSixConnectedBlobsInListOrder)
{
    // The expected order follows from the merges. In "all three", the last voxel (2,1,1) meets
    // three lists: (0,0,1), (0,1,1), (1,1,1) from the left, (2,0,1) from above and (2,1,0) from
    // the plane before. The left one is appended to the column's, the result to the position's,
    // and the voxel itself comes last.
    const struct {
        const char *what;
        std::vector<plane_rows> planes;
        std::vector<std::vector<voxel>> blobs;  // records, blob after blob
    } scenes[] = {
        {"stacked in z", {{"#.", ".."}, {"#.", ".."}}, {{{0, 0, 0}, {0, 0, 1}}}},
        {"edge contact across planes", {{"#.", ".."}, {".#", ".."}}, {{{0, 0, 0}}, {{1, 0, 1}}}},
        {"corner contact across planes", {{"#.", ".."}, {"..", ".#"}}, {{{0, 0, 0}}, {{1, 1, 1}}}},
        {"all clear, plane order",
         {{"##", "##"}, {"##", "##"}, {"##", "##"}},
         {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 0, 2},
           {1, 0, 2}, {0, 1, 2}, {1, 1, 2}}}},
        // Left and upper: the left list joins the column's, which keeps its
        // place in the chain and gets the left one's voxels after its own.
        {"left joins the column", {{"#.#", "###"}}, {{{2, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}}},
        // Upper and previous: the column's list joins the position's.
        {"column joins the position",
         {{"..", "#."}, {"#.", "#."}},
         {{{0, 1, 0}, {0, 0, 1}, {0, 1, 1}}}},
        // Left and previous: the left list joins the position's.
        {"left joins the position", {{".#"}, {"##"}}, {{{1, 0, 0}, {0, 0, 1}, {1, 0, 1}}}},
        // All three: left into column, then column into position.
        {"all three",
         {{"...", "..#"}, {"#.#", "###"}},
         {{{2, 1, 0}, {2, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {2, 1, 1}}}},
        {"nothing clear", {{"..", ".."}}, {}},
    };
    int k = 0;
    for (const auto &s : scenes) {
        const std::string vol = "v" + std::to_string(k), cout = "c" + std::to_string(k),
                          dout = "d" + std::to_string(k++);
        make_binary_volume(vol.c_str(), s.planes);
        ASSERT_EQ(0, run(("imsegment3d -src " + vol + " -cout " + cout + " -dout " + dout).c_str())) << s.what;
        std::vector<voxel> all;
        names classes;
        // Runs on across the blobs of a scene, since class members are record numbers of the whole
        // output: with blobs of one voxel each, c0 holds 0 and c1 holds 1.
        int32_t first = 0;
        for (size_t b = 0; b < s.blobs.size(); b++) {
            all.insert(all.end(), s.blobs[b].begin(), s.blobs[b].end());
            classes.push_back("c" + std::to_string(b));
            std::vector<int32_t> members;
            for (size_t m = 0; m < s.blobs[b].size(); m++)
                members.push_back(first++);
            EXPECT_EQ(members, ints_at((cout + ".c" + std::to_string(b)).c_str())) << s.what << " blob " << b;
        }
        // With nothing clear the word still succeeds, and both outputs must then be empty apart
        // from the three coordinate fields.
        EXPECT_EQ(all, voxels_of(dout.c_str())) << s.what;
        EXPECT_EQ(classes, members_of(cout.c_str())) << s.what;
        EXPECT_EQ((names{"x", "y", "z"}), members_of(dout.c_str())) << s.what;
    }
}

// The labelling against a flood fill over the six face neighbours, on
// random volumes: the same partition, every foreground voxel once, and
// records, blob numbers and classes that agree.
TEST_F(VolumeBlobs, SegmentationMatchesAFloodFill)
{
    // The seed is fixed, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 6; round++) {
        // The three sizes change at different paces, from 5 x 4 x 3 in round 0 to 10 x 6 x 4 in
        // round 5, so that mixing up two axes does not go unnoticed. The density climbs from 0.35
        // to 0.75, from many small blobs towards few large ones.
        const int32_t w = 5 + round, h = 4 + round % 3, d = 3 + round % 4;
        const double density = 0.35 + 0.08 * round;
        std::vector<plane_rows> planes(static_cast<size_t>(d));
        std::bernoulli_distribution clear(density);
        for (auto &plane : planes)
            for (int32_t y = 0; y < h; y++) {
                std::string row;
                for (int32_t x = 0; x < w; x++)
                    row += clear(random) ? '#' : '.';
                plane.push_back(row);
            }
        // Positions outside the volume count as background, so the fill can ask for all six
        // neighbours without checking the borders first.
        auto fg = [&](int32_t x, int32_t y, int32_t z) {
            return x >= 0 && y >= 0 && z >= 0 && x < w && y < h && z < d &&
                   planes[static_cast<size_t>(z)][static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
        };
        // Serves as the visited set; the stored 1 carries no meaning. After the fill its size is
        // the number of foreground voxels, which is what the record count is checked against.
        std::map<voxel, int> component;
        std::set<std::set<voxel>> expected;
        for (int32_t z = 0; z < d; z++)
            for (int32_t y = 0; y < h; y++)
                for (int32_t x = 0; x < w; x++) {
                    if (!fg(x, y, z) || component.count({x, y, z}))
                        continue;
                    std::set<voxel> blob;
                    std::vector<voxel> stack{{x, y, z}};
                    component[{x, y, z}] = 1;
                    while (!stack.empty()) {
                        // The binding copies the voxel, so it stays valid after the pop.
                        const auto [px, py, pz] = stack.back();
                        stack.pop_back();
                        blob.insert({px, py, pz});
                        const voxel next[6] = {{px - 1, py, pz}, {px + 1, py, pz}, {px, py - 1, pz},
                                               {px, py + 1, pz}, {px, py, pz - 1}, {px, py, pz + 1}};
                        for (const voxel &n : next)
                            if (fg(std::get<0>(n), std::get<1>(n), std::get<2>(n)) && !component.count(n)) {
                                // Marked when pushed, not when popped; otherwise a voxel reached
                                // from two neighbours would be on the stack twice.
                                component[n] = 1;
                                stack.push_back(n);
                            }
                    }
                    expected.insert(blob);
                }

        const std::string vol = "r" + std::to_string(round), cout = "rc" + std::to_string(round),
                          dout = "rd" + std::to_string(round);
        make_binary_volume(vol.c_str(), planes);
        ASSERT_EQ(0, run(("imsegment3d -src " + vol + " -cout " + cout + " -dout " + dout + " -blobindex true")
                             .c_str()));
        const std::vector<voxel> records = voxels_of(dout.c_str());
        const std::vector<int32_t> blob = ints_at((dout + ".blob").c_str());
        ASSERT_EQ(component.size(), records.size()) << round;
        ASSERT_EQ(records.size(), blob.size()) << round;
        const names classes = members_of(cout.c_str());
        ASSERT_EQ(expected.size(), classes.size()) << round;
        // Compared as a set of sets, because the fill finds blobs in raster order while the
        // labelling numbers them in list order, and the voxels inside a blob differ in order too.
        std::set<std::set<voxel>> found;
        size_t next = 0;
        for (size_t b = 0; b < classes.size(); b++) {
            // Blob numbers must match the position in the frame. An order by name would put c10
            // before c2.
            ASSERT_EQ("c" + std::to_string(b), classes[b]);
            std::set<voxel> members;
            for (int32_t r : ints_at((cout + "." + classes[b]).c_str())) {
                // The counter runs on over all classes, so blob b must own one unbroken stretch of
                // records that starts where blob b - 1 ended.
                ASSERT_EQ(next++, static_cast<size_t>(r)) << "classes list the records in order";
                EXPECT_EQ(static_cast<int32_t>(b), blob[static_cast<size_t>(r)]);
                members.insert(records[static_cast<size_t>(r)]);
            }
            found.insert(members);
        }
        EXPECT_EQ(expected, found) << round;
    }
}

// The labelling written over the general label lists, node by node: the
// plain form of the eight cases that the flat labelling must match record
// for record.
blob_records segment_by_label_lists(const im_volume &volume)
{
    // Voxels are visited plane by plane and row by row, so the left, upper and previous-plane
    // neighbours already have a list when a voxel is reached. The other three neighbours need no
    // look, as they will meet this voxel from their side.
    const int32_t w = volume.width, h = volume.height, d = static_cast<int32_t>(volume.slices.size());
    auto fg = [&](int32_t x, int32_t y, int32_t z) {
        // Foreground is a pixel whose top bit is clear, matching the 0 that the tests write for a
        // clear voxel.
        return im_get_pixel(volume.slices[static_cast<size_t>(z)], x, y) < 0x80000000u;
    };
    label_lists state;
    // col[x] holds the list of the latest foreground voxel in column x, and pix[y * w + x] that of
    // the latest one at this position in an earlier plane. Entries are not cleared for background,
    // so one may be used only after the matching neighbour was found to be foreground.
    std::vector<label_object *> col(static_cast<size_t>(w)), pix(static_cast<size_t>(w * h));
    for (int32_t z = 0; z < d; z++)
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) {
                if (!fg(x, y, z))
                    continue;
                const bool left = x > 0 && fg(x - 1, y, z), up = y > 0 && fg(x, y - 1, z);
                const bool prior = z > 0 && fg(x, y, z - 1);
                // c and p are references, so assigning to them updates the tables. Every branch
                // below leaves both naming the list that received the voxel; the next voxels to
                // the right, below and in the next plane depend on it.
                label_object *&c = col[static_cast<size_t>(x)], *&p = pix[static_cast<size_t>(y * w + x)];
                // Column x - 1 was written by the left neighbour just before, so this is its list
                // whenever left holds.
                label_object *const l = x > 0 ? col[static_cast<size_t>(x - 1)] : nullptr;
                // The order of the two merges fixes the order of the records: the position's
                // voxels, then the column's, then the left one's. Merging in another order would
                // give the same blobs but other records, and the comparison would fail.
                if (left && up && prior) {
                    label_lists_merge(state, c, l);
                    label_lists_merge(state, p, c);
                    label_node_add(state, p, x, y, z);
                    c = p;
                } else if (left && up) {
                    label_lists_merge(state, c, l);
                    label_node_add(state, c, x, y, z);
                    p = c;
                } else if (left && prior) {
                    label_lists_merge(state, p, l);
                    label_node_add(state, p, x, y, z);
                    c = p;
                } else if (up && prior) {
                    label_lists_merge(state, p, c);
                    label_node_add(state, p, x, y, z);
                    c = p;
                } else if (left) {
                    label_node_add(state, l, x, y, z);
                    c = p = l;
                } else if (up) {
                    label_node_add(state, c, x, y, z);
                    p = c;
                } else if (prior) {
                    label_node_add(state, p, x, y, z);
                    c = p;
                } else {
                    // A voxel with none of the three neighbours starts a list. It may still be
                    // merged into another one later, so the number of lists started can exceed the
                    // number of blobs.
                    c = p = label_list_new(state, x, y, z);
                }
            }
    return records_of_lists(state);
}

TEST(VolumeSegmentation, MatchesTheLabelListsOnRandomVolumes)
{
    // Densities around and above the percolation point join lists born far
    // apart into deep trees; low ones make many small lists. One record set
    // serves every case, so a run after a larger one is checked too.
    struct volume_case {
        // One random volume: its size in voxels and the chance that a voxel is clear.
        int32_t width, height, depth;
        double density;
    };
    // The thin volumes take one neighbour away at a time: width 1 has no left one, height 1 no
    // upper one and depth 1 no previous plane. Density 1.0 makes all 60 voxels of the last volume
    // one blob.
    const volume_case cases[] = {
        {37, 23, 9, 0.2},  {37, 23, 9, 0.33}, {37, 23, 9, 0.5}, {37, 23, 9, 0.8}, {96, 80, 24, 0.31},
        {96, 80, 24, 0.6}, {1, 61, 17, 0.7},  {61, 1, 17, 0.7}, {13, 11, 1, 0.6}, {5, 4, 3, 1.0},
    };
    std::mt19937 rng(11);
    blob_records got;
    for (const volume_case &c : cases) {
        std::bernoulli_distribution clear(c.density);
        // Owns the images while the volume below holds plain pointers to them. The pointers
        // survive growth of this vector, since only the owners move, but the vector has to outlive
        // both labellings.
        std::vector<im_ptr> slices;
        im_volume volume;
        volume.width = c.width;
        volume.height = c.height;
        volume.depth = c.depth;
        for (int32_t z = 0; z < c.depth; z++) {
            slices.emplace_back(im_create(IM_BINARY, 1, c.width, c.height, 0, 0, z));
            for (int32_t y = 0; y < c.height; y++)
                for (int32_t x = 0; x < c.width; x++)
                    im_put_pixel(slices.back().get(), x, y, clear(rng) ? 0u : ~0u);
            volume.slices.push_back(slices.back().get());
        }
        segment_volume(volume, got);
        const blob_records want = segment_by_label_lists(volume);
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                                 std::to_string(c.depth) + " density " + std::to_string(c.density);
        // Compared field by field and in order, which is stricter than the flood fill test: the
        // same partition with blobs or voxels in another order fails here.
        EXPECT_EQ(got.starts, want.starts) << name;
        EXPECT_EQ(got.blob, want.blob) << name;
        EXPECT_EQ(got.x, want.x) << name;
        EXPECT_EQ(got.y, want.y) << name;
        EXPECT_EQ(got.z, want.z) << name;
    }
}

TEST_F(VolumeBlobs, SegmentationReadsPlanesInLayerOrder)
{
    // Frame order layers 2, 0, 1: the clear voxel of the layer-0 slice is plane 0.
    make_binary_volume("v", {{"..", ".."}, {"#.", ".."}, {"#.", ".#"}}, {2, 0, 1});
    // Sorted by layer, plane 0 has (0,0) clear and plane 1 has (0,0) and (1,1). The first two
    // stack up as blob 0, while (1,1,1) touches them by an edge or corner at most and becomes blob
    // 1.
    ASSERT_EQ(0, run("imsegment3d -src v -cout c -dout d -blobindex true"));
    EXPECT_EQ((names{"blob", "x", "y", "z"}), members_of("d"));
    EXPECT_EQ((std::vector<voxel>{{0, 0, 0}, {0, 0, 1}, {1, 1, 1}}), voxels_of("d"));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1}), ints_at("d.blob"));
    // "TRUE" is not "true".
    ASSERT_EQ(0, run("imsegment3d -src v -cout c2 -dout d2 -blobindex TRUE"));
    EXPECT_EQ((names{"x", "y", "z"}), members_of("d2"));
}

TEST_F(VolumeBlobs, SegmentationRefusals)
{
    make_binary_volume("gap", {{"#"}, {"#"}, {"#"}}, {0, 1, 3});
    make_binary_volume("ok", {{"#"}});
    make_frame("grey", {grey_slice(1, 1, {0})});
    make_frame("sizes", {binary_slice({"#"}), binary_slice({"##"})});
    make_binary_volume("mixed", {{"#"}});
    add_ints("data", "f", {1});
    // The frame now holds a valid slice and an integer field, so a single foreign member must be
    // enough for a refusal.
    ASSERT_EQ(0, link_into_frame(sys(), "mixed", 0, 0, "data.f"));
    // The codes tell the causes apart: -104 for a name that is not there, -118 for a slice given
    // in place of a frame, -100 for an output name already in use, and -3 for a missing option or
    // slices that do not form a binary volume.
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imsegment3d -src gap -cout c -dout d", -3},    // layers not 0 .. depth - 1
        {"imsegment3d -src grey -cout c -dout d", -3},   // not binary
        {"imsegment3d -src sizes -cout c -dout d", -3},  // slices of two sizes
        {"imsegment3d -src mixed -cout c -dout d", -3},  // a data field among the slices
        {"imsegment3d -src none -cout c -dout d", -104},
        {"imsegment3d -src ok_s0 -cout c -dout d", -118},
        {"imsegment3d -src ok -dout d", -3},
        {"imsegment3d -src ok -cout data -dout d", -100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    // Checked after the whole table: none of the refused lines may have left an output behind,
    // whichever check stopped it.
    EXPECT_FALSE(exists("c"));
    EXPECT_FALSE(exists("d"));
    // The class data is made first and stays when only -dout exists.
    EXPECT_EQ(-100, run("imsegment3d -src ok -cout made -dout data"));
    EXPECT_TRUE(exists("made"));
}

// ---- immasspoints3d and imgundersen3d --------------------------------------------------

TEST_F(VolumeBlobs, MassPointsHaveAThirdMean)
{
    make_blobs({1, 2, 6, 4}, {4, 5, 9, 0}, {0, 1, 5, 3}, {{0, 1, 2}, {3}, {}});
    // No entry called "anything" exists, so the run shows that -i is accepted without being looked
    // up.
    ASSERT_EQ(0, run("immasspoints3d -i anything -c cl -d pts -dout m"));
    EXPECT_EQ((names{"blob", "x", "y", "z"}), members_of("m"));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), ints_at("m.blob"));
    // Blob 0 averages three records: x = (1 + 2 + 6) / 3 = 3, and likewise y = 18 / 3 and z = 6 /
    // 3. The empty third class keeps its row with zeros, so rows still line up with class numbers.
    EXPECT_EQ((std::vector<float>{3.0f, 4.0f, 0.0f}), floats_at("m.x"));
    EXPECT_EQ((std::vector<float>{6.0f, 0.0f, 0.0f}), floats_at("m.y"));
    EXPECT_EQ((std::vector<float>{2.0f, 3.0f, 0.0f}), floats_at("m.z"));
}

TEST_F(VolumeBlobs, GundersenCodesFromXAndYOfTheFirstOrderedSlice)
{
    // The layer-0 slice, second in the frame, is 100 x 80; the other 10 x 10.
    make_frame("v", {grey_slice(10, 10, std::vector<uint32_t>(100, 0)), im_create(IM_PACKED, 8, 100, 80, 0, 0, 0)},
               {1, 0});
    // Last members (95, 40), (5, 40), (50, 40); z is read, never used.
    make_blobs({50, 95, 50, 5, 50}, {40, 40, 40, 40, 40}, {0, 7, 0, -9, 1000}, {{0, 1}, {2, 3}, {4}});
    // The last member decides: x = 95 of 100 gives 1, x = 5 gives 2 and x = 50 gives 0, while y =
    // 40 is at mid-height throughout. Taking the size from the 10 x 10 slice would put all of
    // these points outside the image.
    ASSERT_EQ(0, run("imgundersen3d -i v -c cl -d pts -dout g"));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 0}), ints_at("g.frame"));
    EXPECT_EQ(-3, run("imgundersen3d -i v -c cl -d pts -dout g2 -m 2"));
    EXPECT_FALSE(exists("g2"));
}

// What the three blob words share: the z field is read and checked with x
// and y, the class records against them, before anything is added.
TEST_F(VolumeBlobs, BlobInputIsCheckedBeforeAnythingIsAdded)
{
    make_frame("v", {grey_slice(4, 4, std::vector<uint32_t>(16, 0))});
    make_blobs({0, 1, 2}, {0, 1, 2}, {0, 0, 0}, {{0, 1}});
    add_ints("noz", "x", {0});
    add_ints("noz", "y", {0});
    add_ints("shortz", "x", {0, 1});
    add_ints("shortz", "y", {0, 1});
    add_ints("shortz", "z", {0, 1});
    // One record less, as when "z" was given new data elsewhere.
    void *data = nullptr;
    ASSERT_EQ(0, alloc_typed_vector(TYPE_INT, 1, &data));
    ASSERT_EQ(0, replace_field_data(sys(), "shortz.z", TYPE_INT, 1, data));
    add_floats("fz", "x", {0.0f});
    add_floats("fz", "y", {0.0f});
    add_floats("fz", "z", {0.0f});
    // The points are records 0 to 2, so member 3 is the first number past the end.
    add_class("far", "c0", {3});
    const struct {
        const char *options;
        int expected;
    } cases[] = {
        {"-c cl -d noz -dout o1", -104},    // "z" missing
        {"-c cl -d shortz -dout o2", -203}, // "z" shorter than "x" and "y"
        {"-c far -d pts -dout o3", -208},   // record 3 of three
        {"-c pts -d pts -dout o4", -3},     // no class data
        {"-c cl -d fz -dout o5", -118},
    };
    // The second volume that immarks3d takes is tucked into the word, so that one table can serve
    // all three words and they must agree on every code.
    for (const char *word : {"immasspoints3d", "imgundersen3d", "immarks3d -bwi v"})
        for (const auto &c : cases) {
            const std::string line = std::string(word) + " -i v " + c.options;
            EXPECT_EQ(c.expected, run(line.c_str())) << line;
        }
    // Asks for members rather than for the frame itself: the frame may have been made by then, but
    // no field may have been put into it.
    EXPECT_TRUE(members_of("o3").empty());
    // With sound blob input, a volume that cannot be found is reported and no output frame
    // appears.
    EXPECT_EQ(-104, run("imgundersen3d -i none -c cl -d pts -dout o6"));
    EXPECT_EQ(-104, run("immarks3d -i v -bwi none -c cl -d pts -dout o6"));
    EXPECT_FALSE(exists("o6"));
}

// ---- immarks3d -------------------------------------------------------------------------

const names avgvar3 = {"mean1", "var1_1", "var1_2", "var1_3", "mean2", "var2_1",
                       "var2_2", "var2_3", "mean3", "var3_1", "var3_2", "var3_3"};
// Grouped by component: value, standardised value, then the vector's x, y and z parts. The lists
// are compared in order with the members of the output, so the sequence matters.
const names eig3 = {"eigvalue1", "stdeigvalue1", "eigvector1_1", "eigvector1_2", "eigvector1_3",
                    "eigvalue2", "stdeigvalue2", "eigvector2_1", "eigvector2_2", "eigvector2_3",
                    "eigvalue3", "stdeigvalue3", "eigvector3_1", "eigvector3_2", "eigvector3_3"};

// Joins the groups in the order given, without sorting or dropping repeats.
names joined(std::initializer_list<names> parts)
{
    names all;
    for (const names &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class VolumeMarks : public VolumeBlobs {
protected:
    // grey: three 4 x 4 planes, voxel (x, y, z) at level 100 z + 10 y + x;
    // bw: three 4 x 4 planes, all clear but (1, 1, 2), which is set.
    void SetUp() override
    {
        VolumeBlobs::SetUp();
        std::vector<im_image *> grey;
        // No two voxels share a level, so a read from a wrong column, row or plane changes the
        // result. The highest, 233 at (3, 3, 2), still fits into 8 bits.
        for (uint32_t z = 0; z < 3; z++) {
            std::vector<uint32_t> levels;
            for (uint32_t y = 0; y < 4; y++)
                for (uint32_t x = 0; x < 4; x++)
                    levels.push_back(100 * z + 10 * y + x);
            grey.push_back(grey_slice(4, 4, levels));
        }
        make_frame("grey", grey);
        make_binary_volume("bw", {{"####", "####", "####", "####"},
                                  {"####", "####", "####", "####"},
                                  {"####", "#.##", "####", "####"}});
    }
};

TEST_F(VolumeMarks, NoGroupImpliesAnother)
{
    make_blobs({0, 2}, {0, 0}, {0, 1}, {{0, 1}});
    // The field order belongs to the word, not to the command line: -card -eig still yields the
    // eig fields first. Without a flag all groups are written, stdmass included.
    const struct {
        const char *flags;
        names fields;
    } cases[] = {
        {"-mass", {"mass"}},
        {"-border", {"border"}},
        {"-avgvar", avgvar3},
        {"-card -eig", joined({eig3, {"card"}})},
        {"", joined({avgvar3, eig3, {"card", "mass", "stdmass", "border"}})},
    };
    int k = 0;
    for (const auto &c : cases) {
        const std::string out = "m" + std::to_string(k++);
        ASSERT_EQ(0, run(("immarks3d -i grey -bwi bw -c cl -d pts -dout " + out + " " + c.flags).c_str())) << c.flags;
        EXPECT_EQ(c.fields, members_of(out.c_str())) << c.flags;
    }
}

TEST_F(VolumeMarks, MomentsAndDecompositionInThreeAxes)
{
    // Blob 0: one voxel at (1, 2, 2). Blob 1: (0,0,0), (2,0,0), (0,0,2), (0,3,0).
    make_blobs({1, 0, 2, 0, 0}, {2, 0, 0, 0, 3}, {2, 0, 0, 2, 0}, {{0}, {1, 2, 3, 4}});
    ASSERT_EQ(0, run("immarks3d -i grey -bwi bw -c cl -d pts -dout m -avgvar -eig -card"));
    // Blob 1 has coordinate sums 2, 3 and 2 over four voxels, which gives the means 0.5, 0.75 and
    // 0.5.
    EXPECT_EQ((std::vector<float>{1.0f, 0.5f}), floats_at("m.mean1"));
    EXPECT_EQ((std::vector<float>{2.0f, 0.75f}), floats_at("m.mean2"));
    EXPECT_EQ((std::vector<float>{2.0f, 0.5f}), floats_at("m.mean3"));
    // Sums are divided by n - 1. For blob 1 the squared x deviations are 3 * 0.25 + 2.25 = 3, and
    // 3 / 3 = 1. The single voxel of blob 0 would make that 0 / 0, and its result is 0.
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), floats_at("m.var1_1"));
    // No voxel of blob 1 has two nonzero coordinates, so the products sum to 0 and just the means
    // remain: -4 * 0.5 * 0.75 / 3 = -0.5.
    EXPECT_EQ((std::vector<float>{0.0f, -0.5f}), floats_at("m.var1_2"));
    EXPECT_EQ((std::vector<float>{0.0f, -1.0f / 3.0f}), floats_at("m.var1_3"));
    EXPECT_EQ(floats_at("m.var1_3"), floats_at("m.var3_1"));
    EXPECT_EQ((std::vector<float>{0.0f, 2.25f}), floats_at("m.var2_2"));
    EXPECT_EQ((std::vector<float>{0.0f, -0.5f}), floats_at("m.var2_3"));
    EXPECT_EQ(floats_at("m.var2_3"), floats_at("m.var3_2"));
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), floats_at("m.var3_3"));
    EXPECT_EQ((std::vector<float>{1.0f, 4.0f}), floats_at("m.card"));

    // The one voxel: s1 = |(1, 2, 2)| = 3 along (1, 2, 2)/3, nothing else.
    EXPECT_NEAR(3.0f, floats_at("m.eigvalue1")[0], 1e-5);
    // A standardised value is the share of the sum of all three: 3 / (3 + 0 + 0) = 1 here, and 3 /
    // (3 + 2 + 2) for blob 1 further down.
    EXPECT_NEAR(1.0f, floats_at("m.stdeigvalue1")[0], 1e-6);
    EXPECT_NEAR(0.0f, floats_at("m.stdeigvalue2")[0], 1e-6);
    EXPECT_NEAR(0.0f, floats_at("m.stdeigvalue3")[0], 1e-6);
    const float v[3] = {floats_at("m.eigvector1_1")[0], floats_at("m.eigvector1_2")[0],
                        floats_at("m.eigvector1_3")[0]};
    // A singular vector is determined only up to its sign, so it is turned to make its first part
    // positive before the comparison.
    const float sign = v[0] < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(1.0f / 3.0f, sign * v[0], 1e-5);
    EXPECT_NEAR(2.0f / 3.0f, sign * v[1], 1e-5);
    EXPECT_NEAR(2.0f / 3.0f, sign * v[2], 1e-5);

    // Blob 1's raw coordinates are orthogonal columns of lengths 2, 3 and 2:
    // singular values 3, 2, 2, the first along y.
    const float s1 = floats_at("m.eigvalue1")[1], s2 = floats_at("m.eigvalue2")[1], s3 = floats_at("m.eigvalue3")[1];
    EXPECT_NEAR(3.0f, s1, 1e-5);
    EXPECT_NEAR(2.0f, s2, 1e-5);
    EXPECT_NEAR(2.0f, s3, 1e-5);
    EXPECT_NEAR(3.0f / 7.0f, floats_at("m.stdeigvalue1")[1], 1e-6);
    EXPECT_NEAR(2.0f / 7.0f, floats_at("m.stdeigvalue3")[1], 1e-6);
    // Again the sign is free, hence the absolute value.
    EXPECT_NEAR(1.0f, fabsf(floats_at("m.eigvector1_2")[1]), 1e-5);
    // The vectors are orthonormal.
    const char *axes[3][3] = {{"m.eigvector1_1", "m.eigvector1_2", "m.eigvector1_3"},
                              {"m.eigvector2_1", "m.eigvector2_2", "m.eigvector2_3"},
                              {"m.eigvector3_1", "m.eigvector3_2", "m.eigvector3_3"}};
    // The second and third singular values are equal, so their vectors may be any perpendicular
    // pair in the x-z plane. Single parts cannot be predicted for them, but lengths of 1 and right
    // angles can.
    for (int a = 0; a < 3; a++)
        for (int b = 0; b < 3; b++) {
            float dot = 0.0f;
            for (int r = 0; r < 3; r++)
                dot += floats_at(axes[a][r])[1] * floats_at(axes[b][r])[1];
            EXPECT_NEAR(a == b ? 1.0f : 0.0f, dot, 1e-5) << a << " " << b;
        }
}

TEST_F(VolumeMarks, MassReadsTheMembersPlane)
{
    // Levels 0 (0,0,0), 21 (1,2,0), 121 (1,2,1), 233 (3,3,2).
    make_blobs({0, 1, 1, 3}, {0, 2, 2, 3}, {0, 0, 1, 2}, {{0}, {1, 2}, {3, 0}});
    ASSERT_EQ(0, run("immarks3d -i grey -bwi bw -c cl -d pts -dout m -mass -stdmass"));
    // Each member adds 255.5 minus its level, so darker voxels weigh more: 255.5 - 21 + 255.5 -
    // 121 = 369 for the second blob. Its two members differ only in z, and reading both from plane
    // 0 would give 469.
    EXPECT_EQ((std::vector<float>{255.5f, 234.5f + 134.5f, 22.5f + 255.5f}), floats_at("m.mass"));
    // For the two-member blobs the expected value is the distance between their levels: 121 - 21 =
    // 100 and 233 - 0 = 233. One member gives 0.
    EXPECT_EQ((std::vector<float>{0.0f, 100.0f, 233.0f}), floats_at("m.stdmass"));
}

TEST_F(VolumeMarks, BorderLooksAcrossNeighbouringPlanes)
{
    // bw's one set voxel is (1, 1, 2). A member counts when it lies within
    // one step of it in every axis, not itself.
    make_blobs({1, 1, 0, 2, 3, 1, 1}, {1, 1, 0, 2, 3, 1, 1}, {1, 0, 1, 2, 2, 2, 2}, {{0}, {1}, {2}, {3}, {4}, {5}, {6, 1}});
    // The first six blobs hold one voxel each. The last joins the set voxel with (1,1,0), two
    // planes away, and neither counts, so it stays at 0.
    ASSERT_EQ(0, run("immarks3d -i grey -bwi bw -c cl -d pts -dout m -border"));
    // (1,1,1) below it; (1,1,0) two planes away; (0,0,1) a corner across
    // planes; (2,2,2) beside it; (3,3,2) too far; (1,1,2) itself is no
    // neighbour of its own.
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}), floats_at("m.border"));
    // A binary volume of two planes has no plane 2 to look at (and member
    // planes must lie in both volumes).
    make_binary_volume("bw2", {{"####", "#.##", "####", "####"}, {"####", "####", "####", "####"}});
    // Both members lie in plane 1, the last one of bw2, and the set voxel is (1,1,0). One is
    // straight above it and the other a corner away, so both count, and the search must stop at
    // the missing plane 2 although grey has one.
    add_ints("p2", "x", {1, 0});
    add_ints("p2", "y", {1, 0});
    add_ints("p2", "z", {1, 1});
    add_class("c2", "c0", {0});
    add_class("c2", "c1", {1});
    ASSERT_EQ(0, run("immarks3d -i grey -bwi bw2 -c c2 -d p2 -dout m2 -border"));
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f}), floats_at("m2.border"));
}

TEST_F(VolumeMarks, MemberPlanesOutsideEitherVolumeAreRefused)
{
    make_binary_volume("bw2", {{"####"}, {"####"}});
    // The largest usable z is set by the shallower volume: with three grey planes and two in bw2,
    // z = 2 is already out.
    const struct {
        int32_t z;
        const char *bwi;
        int code;
    } cases[] = {
        {3, "bw", -504},   // z = depth of -i
        {-1, "bw", -504},
        {2, "bw2", -504},  // inside -i, beyond -bwi
        {2, "bw", 0},
    };
    int k = 0;
    for (const auto &c : cases) {
        const std::string n = std::to_string(k++), d = "p" + n, cl = "c" + n, out = "m" + n;
        add_ints(d.c_str(), "x", {0, 1});
        add_ints(d.c_str(), "y", {0, 1});
        add_ints(d.c_str(), "z", {0, c.z});
        add_class(cl.c_str(), "c0", {0});
        // The first class is valid and the bad record appears just in the second, so a good start
        // does not save the run. Only -card is asked for, which shows that the planes are checked
        // even when no voxel level is needed.
        add_class(cl.c_str(), "c1", {1, 0});
        const std::string line = "immarks3d -i grey -bwi " + std::string(c.bwi) + " -c " + cl + " -d " + d +
                                 " -dout " + out + " -card";
        EXPECT_EQ(c.code, run(line.c_str())) << line;
        // A refused run must leave the output without a single field, including the count of the
        // valid first class.
        EXPECT_EQ(c.code == 0 ? names{"card"} : names{}, members_of(out.c_str())) << line;
    }
}

// ---- imparticle3d ----------------------------------------------------------------------

TEST_F(VolumeBlobs, ParticlesFollowDarkness)
{
    make_frame("one", {grey_slice(2, 1, {250, 255})});
    // A voxel yields 255 minus its level particles at its own place: level 250 gives five at x =
    // 0, and the white one at x = 1 gives none.
    ASSERT_EQ(0, run("imparticle3d -i one -dout p"));
    EXPECT_EQ((names{"x", "y", "z"}), members_of("p"));
    EXPECT_EQ(std::vector<float>(5, 0.0f), floats_at("p.x"));
    EXPECT_EQ(std::vector<float>(5, 0.0f), floats_at("p.z"));
    // With -intensity there is one record per voxel and the darkness becomes a field, so the white
    // voxel is now listed, with 0.
    ASSERT_EQ(0, run("imparticle3d -i one -dout q -intensity"));
    EXPECT_EQ((names{"x", "y", "z", "intensity"}), members_of("q"));
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), floats_at("q.x"));
    EXPECT_EQ((std::vector<float>{5.0f, 0.0f}), floats_at("q.intensity"));

    // Planes by layer (frame order 1, 0), each in raster order; the smaller
    // second slice is read over the first's 2 x 2 through its edges.
    make_frame("two", {grey_slice(1, 1, {253}), grey_slice(2, 2, {255, 254, 255, 252})}, {1, 0});
    // Plane 0 is the 2 x 2 slice: one particle from 254 at (1, 0) and three from 252 at (1, 1). In
    // plane 1 the level 253 is seen at all four positions, two particles each, which makes 4 + 8 =
    // 12.
    ASSERT_EQ(0, run("imparticle3d -i two -dout r"));
    EXPECT_EQ((std::vector<float>{1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}), floats_at("r.x"));
    EXPECT_EQ((std::vector<float>{0, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}), floats_at("r.y"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}), floats_at("r.z"));
    ASSERT_EQ(0, run("imparticle3d -i two -dout s -intensity"));
    EXPECT_EQ((std::vector<float>{0, 1, 0, 3, 2, 2, 2, 2}), floats_at("s.intensity"));
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1}), floats_at("s.z"));

    // A frame without slices is a valid, empty volume here: the run succeeds and the field is made
    // with no records.
    ASSERT_EQ(0, create_frame_path(sys(), "empty", 0));
    ASSERT_EQ(0, run("imparticle3d -i empty -dout e"));
    EXPECT_TRUE(floats_at("e.x").empty());
}

TEST_F(VolumeBlobs, ParticleCountsBeyondAFieldAreRefusedBeforeTheOutput)
{
    // Two black 4096 x 4096 planes: 255 particles a voxel, 8.6e9 in all,
    // beyond both a 32-bit count and a field's length.
    make_frame("black", {im_create(IM_PACKED, 8, 4096, 4096, 0, 0, 0), im_create(IM_PACKED, 8, 4096, 4096, 0, 0, 0)});
    im_volume volume;
    ASSERT_EQ(0, read_volume(sys(), "black", &volume));
    // The first factor is 64 bits wide, so the whole product is formed in 64 bits and does not
    // wrap.
    EXPECT_EQ(uint64_t{2} * 4096 * 4096 * 255, particle_count(volume));
    EXPECT_EQ(-2, run("imparticle3d -i black -dout p"));
    EXPECT_FALSE(exists("p"));
    // Within a field's length but beyond what one request may take.
    make_frame("small", {im_create(IM_PACKED, 8, 300, 1, 0, 0, 0)});
    // The 300 black voxels ask for 300 * 255 = 76500 particles, a harmless length for a field, so
    // the refusal has to come from the request limit.
    set_request_limit(1000.0);
    EXPECT_EQ(-2, run("imparticle3d -i small -dout p"));
    // The limit is set without naming a host, so it is put back here rather than left in force for
    // whatever runs next.
    set_request_limit(0.0);
    EXPECT_FALSE(exists("p"));
}

TEST_F(VolumeBlobs, ParticleRefusals)
{
    make_frame("one", {grey_slice(1, 1, {0})});
    add_ints("data", "f", {1});
    make_frame("mixed", {grey_slice(1, 1, {0})});
    // The slice itself is fine; the linked integer field alone makes the frame unusable as a
    // volume.
    ASSERT_EQ(0, link_into_frame(sys(), "mixed", 0, 0, "data.f"));
    EXPECT_EQ(-3, run("imparticle3d -i one"));
    EXPECT_EQ(-3, run("imparticle3d -dout p"));
    EXPECT_EQ(-3, run("imparticle3d -i mixed -dout p"));
    EXPECT_EQ(-104, run("imparticle3d -i none -dout p"));
    EXPECT_EQ(-100, run("imparticle3d -i one -dout data"));
    EXPECT_FALSE(exists("p"));
}

}  // namespace
}  // namespace ril

// Threshold segmentation, the automatic threshold, the window extremum test
// and minima segmentation, checked against plain reference versions on
// random images and on small drawn cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "image/analysis/region_labels.h"
#include "image/tests/grey_images.h"

namespace ril {
namespace {

// ---- References ----------------------------------------------------------

struct component {
    int64_t size = 0;
    // The box starts inside out, so the first pixel sets all four sides through min and max. The
    // order is x_min, x_max, y_min, y_max.
    region_box box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
};

// 4-connected components of the pixels at or below t: one id per pixel (-1
// for background) and each component's size and box.
std::vector<int> reference_components(const image_record &image, int t, std::vector<component> &components)
{
    const int w = image.width, h = image.height;
    std::vector<int> id(static_cast<size_t>(w * h), -1);
    components.clear();
    for (int y0 = 0; y0 < h; y0++)
        for (int x0 = 0; x0 < w; x0++) {
            if (image.rows[y0][x0] > t || id[static_cast<size_t>(y0 * w + x0)] >= 0)
                continue;
            // Components are numbered in the raster order of their first pixel, and the number is
            // also the index into components.
            const int c = static_cast<int>(components.size());
            components.emplace_back();
            std::vector<std::pair<int, int>> stack{{x0, y0}};
            // A pixel gets its id when it is pushed, not when it is popped, so it enters the stack
            // once and is counted once.
            id[static_cast<size_t>(y0 * w + x0)] = c;
            while (!stack.empty()) {
                auto [x, y] = stack.back();
                stack.pop_back();
                component &k = components[static_cast<size_t>(c)];
                k.size++;
                k.box = {std::min(k.box.x_min, x), std::max(k.box.x_max, x), std::min(k.box.y_min, y),
                         std::max(k.box.y_max, y)};
                // Only side neighbours join; two pixels that touch at a corner stay in separate
                // components.
                const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                for (int d = 0; d < 4; d++) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    // The bounds tests stand first because the || chain stops at the first true
                    // one, which keeps rows and id from being read outside the image.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || image.rows[ny][nx] > t ||
                        id[static_cast<size_t>(ny * w + nx)] >= 0)
                        continue;
                    id[static_cast<size_t>(ny * w + nx)] = c;
                    stack.push_back({nx, ny});
                }
            }
        }
    return id;
}

// Every merged label points directly at a root, and a root's entry is minus
// the number of labels that point at it.
void expect_table_consistent(const region_labels &labels)
{
    // One slot more than there are labels, because label 0 is the background and labels start at
    // 1.
    std::vector<int64_t> pointing(labels.count + 1, 0);
    for (uint32_t l = 1; l <= labels.count; l++) {
        // A positive entry names the root the label was merged into; zero or a negative entry
        // marks a root.
        const int32_t entry = labels.table[l];
        if (entry > 0) {
            // An assertion, not an expectation: the entry is used as an index right below.
            ASSERT_LE(static_cast<uint32_t>(entry), labels.count);
            EXPECT_LE(labels.table[static_cast<size_t>(entry)], 0) << "label " << l << " points at a non-root";
            pointing[static_cast<size_t>(entry)]++;
        }
    }
    for (uint32_t l = 1; l <= labels.count; l++) {
        if (labels.table[l] <= 0) {
            // A root with entry -2, for instance, must be named by exactly two other labels.
            EXPECT_EQ(-labels.table[l], pointing[l]) << "root " << l;
        }
    }
}

// Compares label_regions with the reference up to renaming, since the two number their regions
// differently. Background must agree pixel by pixel, regions and components must pair off one to
// one, and then each root's size or box must match, according to the kind of bookkeeping.
void expect_same_regions(const image_record &image, int t, region_bookkeeping kind)
{
    std::vector<component> components;
    const std::vector<int> id = reference_components(image, t, components);
    region_labels labels;
    ASSERT_EQ(0, label_regions(image, t, kind, labels));
    expect_table_consistent(labels);
    std::map<uint32_t, int> root_to_component;
    std::map<int, uint32_t> component_to_root;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            const int c = id[static_cast<size_t>(y * image.width + x)];
            const uint32_t r = labels.region_at(x, y);
            ASSERT_EQ(c < 0, r == 0) << x << "," << y;
            if (c < 0)
                continue;
            // emplace keeps an entry that is already there and returns it, so the first pixel of a
            // region fixes the pairing and later pixels are held to it. Both directions are
            // needed: the first map alone would accept a component split into two regions, the
            // second alone two components joined into one.
            auto [a, fresh_a] = root_to_component.emplace(r, c);
            auto [b, fresh_b] = component_to_root.emplace(c, r);
            ASSERT_EQ(c, a->second) << "one region spans two components at " << x << "," << y;
            ASSERT_EQ(r, b->second) << "one component spans two regions at " << x << "," << y;
        }
    for (const auto &[c, r] : component_to_root) {
        const component &k = components[static_cast<size_t>(c)];
        if (kind == region_bookkeeping::sizes) {
            EXPECT_EQ(k.size, labels.sizes[r]);
        } else {
            const region_box &b = labels.boxes[r];
            EXPECT_EQ(k.box.x_min, b.x_min);
            EXPECT_EQ(k.box.x_max, b.x_max);
            EXPECT_EQ(k.box.y_min, b.y_min);
            EXPECT_EQ(k.box.y_max, b.y_max);
        }
    }
}

TEST(RegionLabels, RegionsAreTheFourConnectedComponents)
{
    for (uint32_t seed : {1u, 7u, 99u})
        for (int t : {40, 128, 150, 250})
            for (auto kind : {region_bookkeeping::sizes, region_bookkeeping::boxes}) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << " t " << t);
                image_ptr image = noise_image(37, 23, seed);
                expect_same_regions(*image, t, kind);
            }
}

// The labelling pass written plainly, one case after the other, over the
// rectangle x0..x0+w-1, y0..y0+h-1: every table the fast pass fills must
// come out the same, entries of absorbed labels included.
struct plain_labels {
    // Labels are stored for the rectangle alone, row by row, with index 0 at its top left corner.
    std::vector<uint32_t> labels;
    std::vector<int32_t> table{0};
    // Slot 0 of each table stands for the background, so a label is its own index. members chains
    // the labels a root has absorbed: members[root] is the first, each one leads to the next, and
    // 0 ends the chain.
    std::vector<uint32_t> sizes{0}, members{0};
    std::vector<region_box> boxes{region_box{0, 0, 0, 0}};
};

// Visits the rectangle in raster order and labels each dark pixel from its upper and left
// neighbours: none gives a new label, one passes its label on, two with different roots are
// merged. The smaller root survives each merge.
plain_labels plain_pass(const image_record &image, int x0, int y0, int w, int h, int t, region_bookkeeping kind)
{
    plain_labels p;
    p.labels.assign(static_cast<size_t>(w * h), 0);
    // One lookup is enough because merges repoint every absorbed label, so no entry leads to
    // another absorbed label.
    auto root = [&](uint32_t l) { return p.table[l] > 0 ? static_cast<uint32_t>(p.table[l]) : l; };
    auto extend = [&](uint32_t r, int x, int y) {
        region_box &b = p.boxes[r];
        b = {std::min(b.x_min, x), std::max(b.x_max, x), std::min(b.y_min, y), std::max(b.y_max, y)};
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (image.rows[y0 + y][x0 + x] > t)
                continue;
            // Neighbours beyond the rectangle count as background even where the image goes on.
            // Boxes are likewise measured from the rectangle's corner, not from the image's.
            const uint32_t up = y > 0 ? p.labels[static_cast<size_t>((y - 1) * w + x)] : 0;
            const uint32_t left = x > 0 ? p.labels[static_cast<size_t>(y * w + x - 1)] : 0;
            uint32_t label;
            if (up == 0 && left == 0) {
                // With slot 0 taken, the table's length is the next free label: 1 for the first
                // region.
                label = static_cast<uint32_t>(p.table.size());
                p.table.push_back(0);
                p.members.push_back(0);
                if (kind == region_bookkeeping::sizes)
                    p.sizes.push_back(1);
                else
                    p.boxes.push_back({x, x, y, y});
            } else if (up == 0 || left == 0) {
                // One of the two is 0, so the bitwise or yields the other.
                label = up | left;
                if (kind == region_bookkeeping::sizes)
                    p.sizes[root(label)]++;
                else
                    extend(root(label), x, y);
            } else {
                const uint32_t a = std::min(root(up), root(left)), b = std::max(root(up), root(left));
                if (kind == region_bookkeeping::sizes) {
                    label = left;
                    // The pixel is counted at the left root before the merge. If that root is the
                    // one about to be absorbed, its count, this pixel included, is carried over
                    // below.
                    p.sizes[root(left)]++;
                } else {
                    label = a;
                    extend(a, x, y);
                }
                if (a != b) {
                    // The old entry, minus the number of labels b had absorbed, must be read
                    // before b's slot is overwritten with its new root.
                    const int32_t old = p.table[b];
                    p.table[b] = static_cast<int32_t>(a);
                    if (kind == region_bookkeeping::sizes) {
                        // b's own size stays as it was. Entries of absorbed labels are compared
                        // too, so clearing it here would break the match.
                        p.sizes[a] += p.sizes[b];
                    } else {
                        const region_box from = p.boxes[b];
                        // Two opposite corners are enough to stretch a's box over the whole of
                        // b's.
                        extend(a, from.x_min, from.y_min);
                        extend(a, from.x_max, from.y_max);
                    }
                    // a gains b's labels and b itself. With table[a] at -1 and old at -2, the
                    // entry becomes -4: one label of its own, two from b, and b.
                    p.table[a] += old - 1;
                    uint32_t tail = b;
                    // Repoints each label b had absorbed straight at a, and leaves tail on the
                    // last one, or on b when there were none.
                    for (uint32_t m = p.members[b]; m; m = p.members[m]) {
                        p.table[m] = static_cast<int32_t>(a);
                        tail = m;
                    }
                    // b's chain goes in front of a's old one. If 1 leads to 2 and 3 leads to 4,
                    // absorbing 3 into 1 gives 1, 3, 4, 2. The tail must be linked first, because
                    // the next line overwrites members[a].
                    p.members[tail] = p.members[a];
                    p.members[a] = b;
                }
            }
            p.labels[static_cast<size_t>(y * w + x)] = label;
        }
    return p;
}

TEST(RegionLabels, EveryTableMatchesThePlainPass)
{
    struct labelling_case {
        int w, h, t;
        uint32_t seed;
        int x0, y0, x1, y1;  // the rectangle; x1 < 0 for the whole image
    };
    // Thresholds across the grey range give from a few dots to one region
    // that fills the image; rectangles start and end inside the image. One
    // set of tables serves every case, so reuse after a larger run counts.
    const labelling_case cases[] = {
        {61, 47, 128, 3, 0, 0, -1, 0},  {61, 47, 40, 4, 0, 0, -1, 0},   {61, 47, 150, 5, 0, 0, -1, 0},
        {61, 47, 200, 6, 0, 0, -1, 0},  {61, 47, 255, 7, 0, 0, -1, 0},  {1, 53, 128, 8, 0, 0, -1, 0},
        {53, 1, 128, 9, 0, 0, -1, 0},   {61, 47, 140, 10, 5, 3, 40, 30}, {61, 47, 90, 11, 1, 1, 1, 46},
    };
    for (auto kind : {region_bookkeeping::sizes, region_bookkeeping::boxes}) {
        // The tables are declared outside the loop over cases so that each run inherits what the
        // one before left in them.
        region_labels labels;
        for (const labelling_case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " t " << c.t << " seed " << c.seed
                                            << (kind == region_bookkeeping::sizes ? " sizes" : " boxes"));
            image_ptr image = noise_image(c.w, c.h, c.seed);
            const int x1 = c.x1 < 0 ? c.w - 1 : c.x1, y1 = c.x1 < 0 ? c.h - 1 : c.y1;
            // Both corners belong to the rectangle, hence the + 1 in the sizes below: from (5, 3)
            // to (40, 30) it is 36 by 28. The last case is a single column 46 pixels high.
            ASSERT_EQ(0, label_rectangle(*image, c.x0, c.y0, x1, y1, c.t, kind, labels));
            const plain_labels want = plain_pass(*image, c.x0, c.y0, x1 - c.x0 + 1, y1 - c.y0 + 1, c.t, kind);
            EXPECT_EQ(want.table.size() - 1, labels.count);
            EXPECT_EQ(want.labels, labels.labels);
            // Comparing vectors compares their lengths as well, so entries left over from a larger
            // earlier case would fail here.
            EXPECT_EQ(want.table, labels.table);
            EXPECT_EQ(want.members, labels.members);
            if (kind == region_bookkeeping::sizes) {
                EXPECT_EQ(want.sizes, labels.sizes);
            } else {
                ASSERT_EQ(want.boxes.size(), labels.boxes.size());
                for (size_t l = 0; l < want.boxes.size(); l++) {
                    const region_box &a = want.boxes[l], &b = labels.boxes[l];
                    EXPECT_TRUE(a.x_min == b.x_min && a.x_max == b.x_max && a.y_min == b.y_min &&
                                a.y_max == b.y_max)
                        << "box of label " << l;
                }
            }
        }
    }
}

TEST(RegionLabels, ACheckerboardOnAnOddImageOpensHalfThePixelsRoundedUp)
{
    image_ptr image = grey_image(7, 5, 200);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 7; x++)
            if ((x + y) % 2 == 0)
                image->rows[y][x] = 0;
    region_labels labels;
    ASSERT_EQ(0, label_regions(*image, 100, region_bookkeeping::sizes, labels));
    // Of the 35 pixels, 18 have an even coordinate sum. None has a dark side neighbour, so each
    // opens a label that is never merged.
    EXPECT_EQ(18u, labels.count);
    for (uint32_t l = 1; l <= labels.count; l++) {
        EXPECT_EQ(0, labels.table[l]);
        EXPECT_EQ(1u, labels.sizes[l]);
    }
}

// The arms meet only in the last row: the late merges leave one region.
TEST(RegionLabels, AUShapeEndsAsOneRegion)
{
    // The first row opens labels 1 to 4. Row 1 merges 3 into 2; the last row merges 2 into 1 at x
    // = 2 and 4 into 1 at x = 7.
    image_ptr image = drawn_image({
        "#.#.#..#",
        "#.###..#",
        "#.#....#",
        "########",
    });
    for (auto kind : {region_bookkeeping::sizes, region_bookkeeping::boxes}) {
        region_labels labels;
        ASSERT_EQ(0, label_regions(*image, 100, kind, labels));
        expect_table_consistent(labels);
        const uint32_t root = labels.region_at(0, 0);
        // The smaller root wins each merge, so label 1, opened by the very first pixel, ends as
        // the root.
        EXPECT_EQ(1u, root);
        EXPECT_EQ(-static_cast<int32_t>(labels.count - 1), labels.table[root]);
        for (uint32_t l = 2; l <= labels.count; l++)
            EXPECT_EQ(1, labels.table[l]);
        if (kind == region_bookkeeping::sizes) {
            // Dark pixels by row: 4 + 5 + 3 + 8.
            EXPECT_EQ(20u, labels.sizes[root]);
        } else {
            const region_box &b = labels.boxes[root];
            EXPECT_EQ(0, b.x_min);
            EXPECT_EQ(7, b.x_max);
            EXPECT_EQ(0, b.y_min);
            EXPECT_EQ(3, b.y_max);
        }
    }
}

// A root that had absorbed labels is absorbed in turn: its labels move on.
TEST(RegionLabels, AnAbsorbedRootTakesItsLabelsAlong)
{
    image_ptr image = drawn_image({
        "#.#.#",
        "#.###",
        "#####",
    });
    region_labels labels;
    ASSERT_EQ(0, label_regions(*image, 100, region_bookkeeping::sizes, labels));
    ASSERT_EQ(3u, labels.count);
    // Row 1 merges 3 into 2, which sets table[2] to -1. Row 2 merges 2 into 1: 0 + (-1) - 1 = -2.
    EXPECT_EQ(-2, labels.table[1]);
    EXPECT_EQ(1, labels.table[2]);
    // Label 3 pointed at 2 until 2 was absorbed. Left that way, a single lookup would end at a
    // label that is no longer a root.
    EXPECT_EQ(1, labels.table[3]);
    EXPECT_EQ(12u, labels.sizes[1]);
}

// Where two labels meet, the sizes kind gives the pixel the left label and
// the boxes kind the smaller root.
TEST(RegionLabels, TheKindsLabelAMeetingPixelDifferently)
{
    image_ptr image = drawn_image({
        "#.#",
        ".##",
    });
    region_labels sizes, boxes;
    ASSERT_EQ(0, label_regions(*image, 100, region_bookkeeping::sizes, sizes));
    ASSERT_EQ(0, label_regions(*image, 100, region_bookkeeping::boxes, boxes));
    // Index 5 is the last pixel. Above it is label 2; to its left is label 3, opened at (1, 1),
    // where neither neighbour looked at so far is dark.
    EXPECT_EQ(3u, sizes.labels[5]);
    EXPECT_EQ(2u, boxes.labels[5]);
    EXPECT_EQ(2, sizes.table[3]);
    // Label 3 counted two pixels, the meeting one included, and they are added to the one pixel of
    // label 2.
    EXPECT_EQ(3u, sizes.sizes[2]);
}

TEST(RegionLabels, ThresholdsOutsideTheGreyRange)
{
    image_ptr image = noise_image(9, 4, 3);
    region_labels labels;
    // No grey value is at or below -1, so the call succeeds and finds nothing.
    ASSERT_EQ(0, label_regions(*image, -1, region_bookkeeping::sizes, labels));
    EXPECT_EQ(0u, labels.count);
    ASSERT_EQ(0, label_regions(*image, 255, region_bookkeeping::sizes, labels));
    // At 255 every pixel qualifies, so all 9 x 4 form one region.
    EXPECT_EQ(36u, labels.sizes[labels.region_at(0, 0)]);
    image_ptr empty = grey_image(0, 0);
    ASSERT_EQ(0, label_regions(*empty, 100, region_bookkeeping::boxes, labels));
    // The run before left one region in the same tables, so an image without pixels must also
    // reset the count.
    EXPECT_EQ(0u, labels.count);
}

// Coordinates beyond 32767 keep their value.
TEST(RegionLabels, BoxesOfAWideImage)
{
    image_ptr image = grey_image(40000, 2, 200);
    for (int x = 39990; x < 40000; x++)
        image->rows[1][x] = 10;
    // 32768 is the first value a signed 16-bit integer cannot hold. This pixel lies in row 0, so
    // it gets label 1, ahead of the run drawn in row 1.
    image->rows[0][32768] = 10;
    region_labels labels;
    ASSERT_EQ(0, label_regions(*image, 100, region_bookkeeping::boxes, labels));
    ASSERT_EQ(2u, labels.count);
    EXPECT_EQ(32768, labels.boxes[1].x_min);
    EXPECT_EQ(39990, labels.boxes[2].x_min);
    EXPECT_EQ(39999, labels.boxes[2].x_max);
    EXPECT_EQ(1, labels.boxes[2].y_min);
}

// ---- count_threshold ---------------------------------------------------------

TEST(CountThreshold, PicksTheLevelWithMostLargeEnoughRegions)
{
    // Three 2x2 blobs of 30 apart from each other by walls of 100.
    image_ptr image = grey_image(11, 4, 200);
    for (int y = 1; y < 3; y++) {
        for (int x = 0; x < 11; x++)
            image->rows[y][x] = 100;
        for (int x : {1, 2, 5, 6, 8, 9})
            image->rows[y][x] = 30;
    }
    // The arguments after the image are the rectangle's inclusive corners, the smallest size that
    // counts, and the first and last level tried. Levels 30 to 99 give three regions of 4 pixels,
    // from 100 on they join into one, and the lowest of the best levels is returned.
    EXPECT_EQ(30, count_threshold(*image, 0, 0, 10, 3, 4, 0, 255));   // three regions from 30 on
    // The blobs are now too small. At 100 the two middle rows join into one region of 22 pixels,
    // the first that is large enough.
    EXPECT_EQ(100, count_threshold(*image, 0, 0, 10, 3, 5, 0, 255));  // only the joined one counts
    EXPECT_EQ(0, count_threshold(*image, 0, 0, 10, 3, 100, 0, 255));  // none ever: the first level
    // Each level from 40 to 90 gives the same three regions, so the start of the range wins.
    EXPECT_EQ(40, count_threshold(*image, 0, 0, 10, 3, 4, 40, 90));
    // The last level lies below the first, so there is no level to try and the answer is -1.
    EXPECT_EQ(-1, count_threshold(*image, 0, 0, 10, 3, 4, 5, 4));
    // Within a rectangle that holds one blob.
    EXPECT_EQ(30, count_threshold(*image, 0, 1, 3, 2, 4, 0, 255));
}

// ---- The window extremum test -----------------------------------------------------

std::vector<uint8_t> reference_marks(const image_record &image, int radius, bool strict, int mode)
{
    const int w = image.width, h = image.height;
    std::vector<uint8_t> marks(static_cast<size_t>(w * h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int v = image.rows[y][x];
            bool extremum = true;
            // The window is cut off at the image's border, so a corner pixel is compared with
            // fewer neighbours.
            for (int yy = std::max(0, y - radius); yy <= std::min(h - 1, y + radius); yy++)
                for (int xx = std::max(0, x - radius); xx <= std::min(w - 1, x + radius); xx++) {
                    // Without this skip the strict test would compare a pixel with itself, and no
                    // pixel would pass.
                    if (xx == x && yy == y)
                        continue;
                    const int u = image.rows[yy][xx];
                    // Mode 0 looks for minima and mode 1 for maxima. An equal neighbour defeats a
                    // pixel only in the strict test; otherwise a whole flat area can be marked.
                    const bool beaten = mode == 0 ? (strict ? !(v < u) : v > u) : (strict ? !(v > u) : v < u);
                    if (beaten)
                        extremum = false;
                }
            // Minima are marked 0 and maxima 255, and other pixels keep their grey value. In mode
            // 0 a pixel of grey 0 therefore reads as marked whether it passed the test or not.
            marks[static_cast<size_t>(y * w + x)] = extremum ? (mode == 0 ? 0 : 255) : static_cast<uint8_t>(v);
        }
    return marks;
}

TEST(MarkExtrema, AgreesWithTheWindowDefinition)
{
    for (uint32_t seed : {2u, 5u}) {
        image_ptr image = noise_image(23, 17, seed);
        // Leaves the four levels 0, 60, 120 and 180, so equal neighbours are frequent and the
        // strict and plain tests give different marks.
        for (int y = 0; y < 17; y++)
            for (int x = 0; x < 23; x++)
                image->rows[y][x] = static_cast<unsigned char>(image->rows[y][x] / 64 * 60);  // ties
        for (int radius : {0, 1, 2, 4, 9, 30})  // 9 and 30: windows taller than the image
            for (bool strict : {false, true})
                for (int mode : {0, 1}) {
                    std::vector<uint8_t> marks;
                    mark_extrema(*image, radius, strict, mode, marks);
                    EXPECT_EQ(reference_marks(*image, radius, strict, mode), marks)
                        << "seed " << seed << " radius " << radius << " strict " << strict << " mode " << mode;
                }
    }
}

TEST(ThinSeeds, KeepsTheLastOfAdjacentMarksInRasterOrder)
{
    image_ptr image = grey_image(3, 1);
    image->rows[0][0] = 5;
    image->rows[0][1] = 6;
    image->rows[0][2] = 7;
    std::vector<uint8_t> marks{0, 0, 0};
    // Pixel 0 has a marked neighbour and gets its grey 5 back, then pixel 1 sees pixel 2 and gets
    // 6. Pixel 2 has no marked neighbour left by then and stays.
    thin_seeds(marks, *image, 0);
    EXPECT_EQ((std::vector<uint8_t>{5, 6, 0}), marks);
    // Grey 0 stays marked 0 whatever its neighbours.
    image->rows[0][0] = 0;
    // Giving pixel 0 its grey value back writes 0 again, so it still counts as marked and pixel 1
    // gives way to it. The 9 is no mark and is left alone.
    marks = {0, 0, 9};
    thin_seeds(marks, *image, 0);
    EXPECT_EQ((std::vector<uint8_t>{0, 6, 9}), marks);
}

TEST(MedianLevel, ReachesHalfThePixelsRoundedDown)
{
    image_ptr image = drawn_image({"1234"});  // 20 40 60 80
    // Half of four pixels is 2; the count reaches 1 at grey 20 and 2 at grey 40.
    EXPECT_EQ(40, median_level(*image));
    image_ptr odd = drawn_image({"12345"});  // floor(5/2) = 2
    // Two pixels suffice here as well, so the answer is 40 although the middle value of the five
    // is 60.
    EXPECT_EQ(40, median_level(*odd));
    image_ptr one = drawn_image({"7"});
    EXPECT_EQ(0, median_level(*one));  // floor(1/2) = 0 is reached at once
}

// ---- Minima segmentation -------------------------------------------------------------

// The segmentation as plainly written: the seeds of the window test, the
// median, seeds in order of grey value (raster order among equals) and a
// recursive flood.
struct reference_minima {
    // Held by reference, so the image must outlive this object.
    const image_record &image;
    std::vector<uint8_t> marks;
    std::vector<uint32_t> labels;
    // Slot 0 is a placeholder, which lets region k use boxes[k].
    std::vector<region_box> boxes{region_box{}};
    int median = 0;

    // Gives region k every pixel that can be reached from (x, y) through the eight neighbours
    // without stepping down in grey value. It stops at labelled pixels, at 255 and above the
    // median. The recursion can go as deep as there are pixels, so this version suits small images
    // only.
    void flood(int x, int y, int lo, uint32_t k)
    {
        const int w = image.width;
        const int v = image.rows[y][x];
        if (labels[static_cast<size_t>(y * w + x)] || v < lo || v >= 255 || v > median)
            return;
        labels[static_cast<size_t>(y * w + x)] = k;
        // Writing the grey value over the mark cancels any seed the flood runs over. A seed of
        // grey 0 is the exception, since its mark stays 0.
        marks[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(v);
        region_box &b = boxes[k];
        b = {std::min(b.x_min, x), std::max(b.x_max, x), std::min(b.y_min, y), std::max(b.y_max, y)};
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const int nx = x + dx, ny = y + dy;
                if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < image.height &&
                    !labels[static_cast<size_t>(ny * w + nx)] && image.rows[ny][nx] >= v)
                    flood(nx, ny, lo, k);
            }
    }

    explicit reference_minima(const image_record &im) : image(im)
    {
        const int w = im.width, h = im.height;
        // Minima over a 9 x 9 window, ties allowed, so a flat valley is marked all over until
        // thin_seeds reduces it.
        marks = reference_marks(im, 4, false, 0);
        thin_seeds(marks, im, 0);
        median = median_level(im);
        labels.assign(static_cast<size_t>(w * h), 0);
        // The list is completed before the first flood, because floods change the marks it is read
        // from.
        std::vector<std::pair<int, int>> seeds;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (marks[static_cast<size_t>(y * w + x)] == 0)
                    seeds.push_back({x, y});
        // Region numbers follow this order, so the sort has to be stable: equal seeds must stay in
        // raster order for the labels to match.
        std::stable_sort(seeds.begin(), seeds.end(),
                         [&](auto a, auto b) { return im.rows[a.second][a.first] < im.rows[b.second][b.first]; });
        for (auto [x, y] : seeds) {
            // An earlier flood has already taken this seed and replaced its mark, so it opens no
            // region.
            if (marks[static_cast<size_t>(y * w + x)] != 0)
                continue;
            const uint32_t k = static_cast<uint32_t>(boxes.size());
            // The box is set to the seed before flooding. A seed that floods nothing, being above
            // the median or already labelled, still counts as a region with this one-pixel box.
            boxes.push_back({x, x, y, y});
            flood(x, y, im.rows[y][x], k);
        }
    }
};

TEST(MinimaSegmentation, AgreesWithThePlainFlood)
{
    for (uint32_t seed : {4u, 8u, 15u}) {
        image_ptr image = noise_image(31, 19, seed);
        for (int y = 0; y < 19; y++)
            for (int x = 0; x < 31; x++)  // few levels and some 255s: plateaus, ties, walls
                image->rows[y][x] = static_cast<unsigned char>(std::min(255, image->rows[y][x] / 40 * 50));
        const reference_minima expected(*image);
        region_labels labels;
        ASSERT_EQ(0, segment_by_minima(*image, labels));
        ASSERT_EQ(expected.boxes.size() - 1, labels.count) << "seed " << seed;
        // Labels are compared directly, without any renaming, so the order in which the seeds are
        // taken is tested too.
        EXPECT_EQ(expected.labels, labels.labels) << "seed " << seed;
        for (uint32_t k = 1; k <= labels.count; k++) {
            // Floods do not merge regions, so every label is its own root and has absorbed
            // nothing.
            EXPECT_EQ(0, labels.table[k]);
            EXPECT_EQ(expected.boxes[k].x_min, labels.boxes[k].x_min);
            EXPECT_EQ(expected.boxes[k].x_max, labels.boxes[k].x_max);
            EXPECT_EQ(expected.boxes[k].y_min, labels.boxes[k].y_min);
            EXPECT_EQ(expected.boxes[k].y_max, labels.boxes[k].y_max);
        }
    }
}

// Two adjacent pixels of 0 both stay seeds; the first floods the second,
// which still opens a region, without pixels, boxed at itself.
TEST(MinimaSegmentation, ASeedOfZeroInsideAFloodOpensAnEmptyRegion)
{
    image_ptr image = grey_image(3, 3, 100);
    image->rows[0][0] = 0;
    image->rows[0][1] = 0;
    region_labels labels;
    ASSERT_EQ(0, segment_by_minima(*image, labels));
    ASSERT_EQ(2u, labels.count);
    // Half of nine pixels is 4, and the count reaches that only at grey 100. Nothing lies above
    // the median, so the first flood covers the whole image.
    for (uint32_t label : labels.labels)
        EXPECT_EQ(1u, label);
    const region_box &b = labels.boxes[2];
    EXPECT_EQ(1, b.x_min);
    EXPECT_EQ(1, b.x_max);
    EXPECT_EQ(0, b.y_min);
    EXPECT_EQ(0, b.y_max);
}

TEST(MinimaSegmentation, NeverFloodsWhiteOrAboveTheMedian)
{
    image_ptr image = drawn_image({
        "0123456789",
        "0123456789",
    });  // 0 .. 180, every value reached along rising paths from the 0s
    // Besides adding a white pixel, this moves the median. Nine pixels are now at or below 80, one
    // short of the ten needed, so the level rises to 100.
    image->rows[1][1] = 255;
    const int median = median_level(*image);
    ASSERT_EQ(100, median);
    region_labels labels;
    ASSERT_EQ(0, segment_by_minima(*image, labels));
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 10; x++) {
            // Checked in both directions: each pixel within the limits must have been reached, and
            // no other may carry a label.
            const bool floodable = image->rows[y][x] <= median && image->rows[y][x] < 255;
            EXPECT_EQ(floodable, labels.labels[static_cast<size_t>(y * 10 + x)] != 0) << x << "," << y;
        }
}

// One seed floods a plateau of four million pixels without recursion.
TEST(MinimaSegmentation, ALargePlateauIsOneRegion)
{
    image_ptr image = grey_image(2048, 2048, 100);
    region_labels labels;
    ASSERT_EQ(0, segment_by_minima(*image, labels));
    // Every pixel ties with its neighbours and is marked at first. Thinning leaves only the last
    // one in raster order, hence a single region.
    ASSERT_EQ(1u, labels.count);
    EXPECT_EQ(std::count(labels.labels.begin(), labels.labels.end(), 1u),
              static_cast<std::ptrdiff_t>(labels.labels.size()));
    // The seed is the bottom right pixel, so y_min = 0 shows that the flood climbed all the way to
    // the first row.
    EXPECT_EQ(2047, labels.boxes[1].x_max);
    EXPECT_EQ(0, labels.boxes[1].y_min);
}

}  // namespace
}  // namespace ril

// The textures batch over numbered GIF files, the bright-pixel frame of
// pixeldata, and the mosaic of GIF tiles chosen by a map layer's classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "grey_images.h"
#include "image/file_images/image_batches.h"
#include "image_word_host.h"
#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "testing/field_fixtures.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Two triangles over 0..1000 whose degrees sum to 1 there, so calcfuzzy
// gives freqstat's values back; the frame path is the one the batch's
// "calcfuzzy -fuz pusi.sets" reads.
const char *const fuzzy_set_file =
    "ril_vdata\n"
    "name: pusi.sets.sets\n"
    "usage: 99\n"
    "num_of_fields: 2\n"
    "low 2 101 4 3 -1000 0 1000\n"
    "high 2 101 4 3 0 1000 2000\n";

// An indexed image with a grey palette of 256 entries; pixel (x, y) = value(x, y).
image_ptr indexed_image(int32_t width, int32_t height, const std::function<int(int, int)> &value)
{
    image_ptr image = grey_image(width, height, 0, IMAGE_INDEXED);
    EXPECT_EQ(0, create_image_palette(256, &image->palette));
    for (int k = 0; k < 256; k++)
        image->palette->red[k] = image->palette->green[k] = image->palette->blue[k] = static_cast<unsigned char>(k);
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            image->rows[y][x] = static_cast<unsigned char>(value(x, y));
    return image;
}

class ImageBatches : public ImageWordHost {
protected:
    void SetUp() override
    {
        ImageWordHost::SetUp();
        dir_.enter();
    }

    void write_gif(const std::string &file, int32_t width, int32_t height,
                   const std::function<int(int, int)> &value)
    {
        image_ptr image = indexed_image(width, height, value);
        ASSERT_EQ(0, write_gif_file(dir_.file(file).c_str(), image.get()));
    }

    static int pattern(int x, int y) { return (x * 37 + y * 11 + x * y) % 256; }

    std::vector<std::string> strings(const char *path)
    {
        name_entry *e = find(path);
        EXPECT_NE(nullptr, e) << path;
        std::vector<std::string> out;
        if (e && e->type == TYPE_STRING)
            for (int k = 0; k < e->count; k++)
                out.emplace_back(static_cast<char **>(e->data)[k]);
        return out;
    }

    const image_record *image_at(const char *path)
    {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), path, &usage, &record)) << path;
        return static_cast<const image_record *>(record);
    }

    // Class data c whose class n holds the records listed for it.
    void make_classes(const std::vector<std::vector<int32_t>> &members)
    {
        ASSERT_EQ(0, create_cldata(sys(), "c"));
        for (size_t n = 0; n < members.size(); n++) {
            int32_t *items = nullptr;
            if (!members[n].empty()) {
                items = static_cast<int32_t *>(
                    scratch_alloc(&command_scratch, nullptr, members[n].size() * sizeof(int32_t)));
                std::copy(members[n].begin(), members[n].end(), items);
            }
            ASSERT_EQ(0, insert_class(sys(), "c", ("n" + std::to_string(n)).c_str(),
                                      static_cast<int>(members[n].size()), items));
        }
    }

    ScratchDir dir_;
};

TEST_F(ImageBatches, TexturesWithoutFilesMakesAnEmptyFrame)
{
    dir_.write("fz_sets.dat", fuzzy_set_file);
    write_gif("000.GIF", 8, 8, pattern);  // names are used as they stand
    ASSERT_EQ(0, word("textures"));
    for (const char *f : {"imagedata.freq1", "imagedata.freq2", "imagedata.freq3", "imagedata.freq4"})
        EXPECT_TRUE(floats(f).empty()) << f;
    EXPECT_TRUE(strings("imagedata.name").empty());
    EXPECT_EQ(USAGE_DATA, find("imagedata")->usage);
    EXPECT_NE(nullptr, find("pusi.sets.sets.low"));

    // Run again: the sets exist, so the load fails; without them "imagedata" is taken.
    EXPECT_EQ(ERR_REPORTED, word("textures"));
    ASSERT_EQ(0, remove_entry(sys(), "pusi"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("textures"));
}

TEST_F(ImageBatches, TexturesCollectsFourFeaturesPerFile)
{
    dir_.write("fz_sets.dat", fuzzy_set_file);
    for (int i = 0; i < 3; i++)
        write_gif("00" + std::to_string(i) + ".gif", 16 + i, 12, [i](int x, int y) { return pattern(x + i, y); });
    write_gif("004.gif", 16, 12, pattern);  // after the gap at 003: not read
    ASSERT_EQ(0, word("textures"));
    EXPECT_EQ((std::vector<std::string>{"000.gif", "001.gif", "002.gif"}), strings("imagedata.name"));
    for (const char *gone : {"img1", "img15", "img2", "img3", "img4", "img5", "img6", "img7"})
        EXPECT_EQ(nullptr, find(gone)) << gone;

    // The features of 001.gif: the first items of the chain's profile, run by hand.
    for (const char *line : {"loadimg 001.gif a1", "crop -in a1 -out a15 -x0 0 -y0 0 -w 64 -h 64",
                             "cnvimg -in a15 -out a2 -gray", "histoeq -in a2 -out a3", "convmatrix -in a3 -out a4",
                             "fft2 -in a4 -out a5 -spec", "freqstat -in a5.spec -out a6"})
        ASSERT_EQ(0, run(line).result) << line;
    const std::vector<float> profile = floats("a6");
    ASSERT_EQ(16u, profile.size());  // 17 columns padded to 32
    const char *columns[] = {"imagedata.freq1", "imagedata.freq2", "imagedata.freq3", "imagedata.freq4"};
    for (int k = 0; k < 4; k++) {
        const std::vector<float> f = floats(columns[k]);
        ASSERT_EQ(3u, f.size());
        EXPECT_NEAR(profile[static_cast<size_t>(k)], f[1], 1e-4 * (1 + profile[static_cast<size_t>(k)])) << k;
    }
    EXPECT_NE(floats(columns[0])[0], floats(columns[0])[1]);
}

TEST_F(ImageBatches, TexturesOnANarrowImageCountsMissingItemsAsZero)
{
    dir_.write("fz_sets.dat", fuzzy_set_file);
    write_gif("000.gif", 4, 8, pattern);  // a profile of 2 items
    ASSERT_EQ(0, word("textures"));
    EXPECT_EQ(std::vector<float>{0}, floats("imagedata.freq3"));
    EXPECT_EQ(std::vector<float>{0}, floats("imagedata.freq4"));
    EXPECT_NE(0, floats("imagedata.freq1")[0]);
}

TEST_F(ImageBatches, TexturesStopsAndFails)
{
    // An existing img1: loadimg refuses, the series ends with no record.
    dir_.write("fz_sets.dat", fuzzy_set_file);
    write_gif("000.gif", 16, 12, pattern);
    ASSERT_EQ(0, register_image(sys(), "img1", grey_image(2, 2)));
    ASSERT_EQ(0, word("textures"));
    EXPECT_TRUE(strings("imagedata.name").empty());
    ASSERT_EQ(0, remove_entry(sys(), "imagedata"));
    ASSERT_EQ(0, remove_entry(sys(), "img1"));
    ASSERT_EQ(0, remove_entry(sys(), "pusi"));

    // A failing line (freqstat's output name is taken): its result, the
    // file's entries stay, no "imagedata".
    ASSERT_EQ(0, put_float_field(sys(), "img6", {1}));
    clear_printed();
    EXPECT_EQ(ERR_REPORTED, word("textures"));
    EXPECT_EQ(" Returned error -100: Tried to create a name entry that already exists in the name space\n"
              "  An entry named img6 exists already",
              printed_text());
    EXPECT_EQ(nullptr, find("imagedata"));
    EXPECT_EQ(nullptr, find("img7"));
    for (const char *kept : {"img1", "img15", "img2", "img3", "img4", "img5"})
        EXPECT_NE(nullptr, find(kept)) << kept;
}

TEST_F(ImageBatches, TexturesNeedsItsFuzzySets)
{
    EXPECT_EQ(ERR_REPORTED, word("textures"));  // no fz_sets.dat
    EXPECT_EQ(nullptr, find("imagedata"));
    // Sets under another name: calcfuzzy misses pusi.sets.sets.
    dir_.write("fz_sets.dat", "ril_vdata\nname: other\nusage: 99\nnum_of_fields: 1\nlow 2 101 4 3 0 1 2\n");
    write_gif("000.gif", 16, 12, pattern);
    EXPECT_EQ(ERR_REPORTED, word("textures"));
    EXPECT_EQ(nullptr, find("imagedata"));
    EXPECT_NE(nullptr, find("img6"));
}

TEST_F(ImageBatches, PixeldataListsBrightPixels)
{
    image_ptr image = grey_image(5, 3, 100);
    image->rows[1][3] = 250;
    image->rows[2][0] = 200;  // not above 200
    ASSERT_EQ(0, register_image(sys(), "g", std::move(image)));
    ASSERT_EQ(0, word("pixeldata -in g -gray 200 -dout d"));
    EXPECT_EQ(std::vector<int32_t>{3}, ints("d.x-pixel"));
    EXPECT_EQ(std::vector<int32_t>{1}, ints("d.y-pixel"));
    EXPECT_EQ(std::vector<int32_t>{250}, ints("d.color"));
    EXPECT_EQ(USAGE_DATA, find("d")->usage);

    // The default threshold 0 takes every pixel in raster order; a text with
    // no number in front is 0 too.
    ASSERT_EQ(0, word("pixeldata -in g -dout all"));
    EXPECT_EQ(15u, ints("all.color").size());
    const std::vector<int32_t> xs = ints("all.x-pixel"), ys = ints("all.y-pixel");
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 0}), std::vector<int32_t>(xs.begin(), xs.begin() + 6));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 0, 1}), std::vector<int32_t>(ys.begin(), ys.begin() + 6));
    ASSERT_EQ(0, word("pixeldata -in g -gray 150x -dout b"));
    EXPECT_EQ((std::vector<int32_t>{250, 200}), ints("b.color"));

    ASSERT_EQ(0, word("pixeldata -in g -gray 255 -dout none"));
    EXPECT_TRUE(ints("none.x-pixel").empty());
    EXPECT_TRUE(ints("none.color").empty());

    ASSERT_EQ(0, register_image(sys(), "i", grey_image(2, 2, 0, IMAGE_INDEXED)));
    EXPECT_EQ(ERR_GRAPH_TYPE, word("pixeldata -in i -dout e"));
    EXPECT_EQ(ERR_NOT_FOUND, word("pixeldata -in missing -dout e"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, word("pixeldata -in g -dout d"));
    EXPECT_EQ(nullptr, find("e"));
}

TEST_F(ImageBatches, TilePositionsFillQuartersFromTheLowerLeft)
{
    const struct {
        int32_t side;
        int64_t p;
        int64_t cx, cy;
    } cases[] = {
        {1, 1, 0, 0},
        {2, 1, 0, 1}, {2, 2, 1, 1}, {2, 3, 0, 0}, {2, 4, 1, 0},
        {4, 1, 0, 3},   // neuron 5
        {4, 2, 1, 3},   // neuron 6
        {4, 5, 2, 3},   // neuron 9
        {4, 16, 3, 0},  // neuron 20
        {4, 10, 1, 1},  // the upper-left block's lower right
    };
    for (const auto &c : cases) {
        int64_t x = -1, y = -1;
        tile_position(c.side, c.p, 256, 512, &x, &y);
        EXPECT_EQ(c.cx * (256 / c.side), x) << c.side << " " << c.p;
        EXPECT_EQ(c.cy * (512 / c.side), y) << c.side << " " << c.p;
    }
}

TEST_F(ImageBatches, MosaicPlacesCornerTilesWithBorders)
{
    // Layer 1: neurons 1..4; tile n shows grey 10 n.
    std::vector<std::string> names;
    for (int n = 1; n <= 4; n++) {
        names.push_back("t" + std::to_string(n) + ".gif");
        write_gif(names.back(), 200, 150, [n](int, int) { return 10 * n; });
    }
    make_classes({{}, {0}, {1}, {2, 0}, {3}});
    ASSERT_EQ(0, put_string_field(sys(), "files", {names[0], names[1], names[2], names[3]}));
    ASSERT_EQ(0, word("mosaic -out m -c c -f files -l 1 -corner"));
    const image_record *m = image_at("m");
    ASSERT_EQ(256, m->width);
    ASSERT_EQ(256, m->height);
    EXPECT_EQ(IMAGE_GREY, m->kind);
    const struct {
        int x0, y0, grey;
    } tiles[] = {{0, 128, 10}, {128, 128, 20}, {0, 0, 30}, {128, 0, 40}};
    for (const auto &t : tiles) {
        EXPECT_EQ(t.grey, m->rows[t.y0 + 2][t.x0 + 2]) << t.x0 << "," << t.y0;
        EXPECT_EQ(t.grey, m->rows[t.y0 + 125][t.x0 + 125]);
        EXPECT_EQ(255, m->rows[t.y0 + 1][t.x0 + 50]);  // the border
        EXPECT_EQ(255, m->rows[t.y0 + 50][t.x0 + 126]);
    }

    // A tile image smaller than the tile leaves the rest white; -frame 0 has no border.
    write_gif("small.gif", 10, 5, [](int, int) { return 70; });
    ASSERT_EQ(0, put_string_field(sys(), "small", {std::string("small.gif")}));
    remove_entry(sys(), "c");
    make_classes({{}, {0}});
    ASSERT_EQ(0, word("mosaic -out s -c c -f small -l 1 -corner -frame 0 -w 64 -h 32"));
    m = image_at("s");
    EXPECT_EQ(70, m->rows[16][0]);
    EXPECT_EQ(70, m->rows[20][9]);
    EXPECT_EQ(255, m->rows[21][9]);  // row 5 of the tile: past the image
    EXPECT_EQ(255, m->rows[16][10]);
    EXPECT_EQ(255, m->rows[0][0]);   // neurons 2..4 have no class
}

TEST_F(ImageBatches, MosaicSamplesTheWholeImageWithoutCorner)
{
    // 512 columns over tiles of 128: every second column (256 / (2 - 1) = 256, 512 / 256 = 2).
    write_gif("wide.gif", 512, 512, [](int x, int) { return (x / 2) % 256; });
    make_classes({{}, {0}});
    ASSERT_EQ(0, put_string_field(sys(), "f", {std::string("wide.gif")}));
    ASSERT_EQ(0, word("mosaic -out m -c c -f f -l 1"));
    const image_record *m = image_at("m");
    for (int j : {2, 3, 64, 125})
        EXPECT_EQ(j, m->rows[128 + 10][j]) << j;
}

TEST_F(ImageBatches, PlaceTileReadsBlackBeyondThePalette)
{
    image_ptr tile = indexed_image(4, 4, [](int x, int) { return x == 0 ? 1 : 200; });
    tile->palette->count = 2;  // bytes of 200 lie beyond the table
    tile->palette->red[1] = 30;
    tile->palette->green[1] = 60;
    tile->palette->blue[1] = 91;
    image_ptr mosaic = grey_image(8, 8, 255);
    place_tile(mosaic.get(), tile.get(), 0, 0, 1, true);
    EXPECT_EQ(60, mosaic->rows[0][0]);  // (30 + 60 + 91) / 3
    EXPECT_EQ(0, mosaic->rows[0][1]);
    EXPECT_EQ(255, mosaic->rows[0][4]);
}

TEST_F(ImageBatches, MosaicRefusals)
{
    write_gif("t.gif", 8, 8, pattern);
    make_classes({{}, {0}, {}, {}, {5}});
    ASSERT_EQ(0, put_string_field(sys(), "f", {std::string("t.gif")}));
    ASSERT_EQ(0, put_string_field(sys(), "nofile", {std::string("missing.gif")}));
    ASSERT_EQ(0, put_int_field(sys(), "i", {0}));
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"mosaic -out m -c c -f f -w -5 -corner", ERR_BAD_PARAMETERS},
        {"mosaic -out m -c c -f f -w 0 -corner", ERR_BAD_PARAMETERS},
        {"mosaic -out m -c c -f f -h 0 -corner", ERR_BAD_PARAMETERS},
        {"mosaic -out m -c c -f f -l 16 -corner", ERR_BAD_PARAMETERS},
        {"mosaic -out m -c c -f f -frame -1 -corner", ERR_BAD_PARAMETERS},
        {"mosaic -out m -c c -f f -l 0", ERR_BAD_PARAMETERS},          // a sampling step of w / 0
        {"mosaic -out m -c c -f f -l 3 -w 6", ERR_BAD_PARAMETERS},     // w below side - 1 = 7
        {"mosaic -out m -c missing -f f -l 1 -corner", ERR_NOT_FOUND},
        {"mosaic -out m -c f -f f -l 1 -corner", ERR_TYPE_OR_USAGE},
        {"mosaic -out m -c c -f i -l 1 -corner", ERR_DATA_TYPES},
        {"mosaic -out m -c c -f nofile -l 1 -corner", ERR_GENERAL},
        {"mosaic -out m -c c -f f -l 1 -corner", ERR_CLASS_INDEX},     // neuron 4 names record 5
        {"mosaic -out f -c c -f f -l 2 -corner", ERR_ENTRY_EXISTS},   // layer 2 reads no class beyond 4
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, word(c.line)) << c.line;
    EXPECT_EQ(nullptr, find("m"));
    // Layer 0 with the corner switch is one tile; layer 15 reads no class and stays white.
    ASSERT_EQ(0, word("mosaic -out one -c c -f f -l 0 -corner -w 4 -h 4 -frame 1"));
    EXPECT_EQ(255, image_at("one")->rows[0][0]);
    ASSERT_EQ(0, word("mosaic -out deep -c c -f f -l 15 -corner -w 2 -h 2"));
    EXPECT_EQ(255, image_at("deep")->rows[1][1]);
}

}  // namespace
}  // namespace ril

// Every image a word makes can be saved as GIF, after at most the conversion
// saveimg's detail names, and reads back with the colours it had.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kernel/images/image.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class SavedPictures : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        dir_.enter();
        write_squares("sq.gif");
    }

    // A 64 x 64 GIF of two bits, as a drawing program saves a few greys: a
    // 32 x 32 square of grey 200 and inside it a 16 x 16 square of grey 90.
    static void write_squares(const char *file)
    {
        image_record *image = nullptr;
        ASSERT_EQ(0, create_image_record("sq", 64, 64, IMAGE_INDEXED, &image));
        image->bits_per_pixel = 2;
        ASSERT_EQ(0, create_image_palette(4, &image->palette));
        const unsigned char greys[4] = {0, 200, 90, 255};
        for (int i = 0; i < 4; i++)
            image->palette->red[i] = image->palette->green[i] = image->palette->blue[i] = greys[i];
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                image->rows[y][x] = x >= 24 && x < 40 && y >= 24 && y < 40 ? 2 : x >= 16 && x < 48 && y >= 16 && y < 48 ? 1 : 0;
        EXPECT_EQ(0, write_gif_file(file, image));
        free_image_record(image);
    }

    const image_record *image(const char *name)
    {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), name, &usage, &record)) << name;
        return static_cast<const image_record *>(record);
    }

    // A pixel's colour as red << 16 | green << 8 | blue.
    static uint32_t colour_at(const image_record *image, int x, int y)
    {
        const unsigned char *p = image->rows[y] + static_cast<size_t>(x) * static_cast<size_t>(image->bytes_per_pixel);
        if (image->kind == IMAGE_INDEXED)
            return palette_colour(image->palette, p[0]);
        if (image->kind == IMAGE_GREY)
            return static_cast<uint32_t>(p[0]) * 0x010101u;
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }

    // Whether two images show the same picture.
    static ::testing::AssertionResult same_picture(const image_record *a, const image_record *b)
    {
        if (a->width != b->width || a->height != b->height)
            return ::testing::AssertionFailure() << "sizes differ";
        for (int y = 0; y < a->height; y++)
            for (int x = 0; x < a->width; x++)
                if (colour_at(a, x, y) != colour_at(b, x, y))
                    return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << colour_at(a, x, y)
                                                         << " saved as " << colour_at(b, x, y);
        return ::testing::AssertionSuccess();
    }

    ScratchDir dir_;
};

TEST_F(SavedPictures, EveryByteImageAWordMakesSavesAndReadsBack)
{
    // Each line makes "out" from the indexed picture "sq", its edges "e" or
    // the grey "g"; what it makes of a grey one is grey and is converted
    // first, as saveimg's detail line says.
    const struct {
        const char *line;
        bool grey;
    } cases[] = {
        {"grad -in sq -out out", false},
        {"grad -in sq -out out -mask sobel", false},
        {"grad -in sq -out out -mask prewitt -thresper 30", false},
        {"grad -in sq -out x -tmp out -mask isotropic", false},
        {"grad -in g -out out -mask sobel", true},
        {"log -in sq -out out", false},
        {"log -in sq -out out -mask 3", false},
        {"log -in g -out out -mask 2", true},
        {"hough -in e -out out -h 5 -l 4", false},
        {"hough -in e -out x -tmp out -r 40 -t 30 -h 5", false},
        {"threshold -in sq -out out -val 0", false},
        {"threshold -in sq -out out -corr", false},
        {"threshold -in g -out out -val 100", true},
        {"histoeq -in sq -out out", false},
        {"negative -in sq -out out", false},
        {"negative -in g -out out", true},
        {"filter -in sq -out out -rad 2 -med", false},
        {"crop -in sq -out out -x0 10 -y0 12 -w 30 -h 20", false},
    };
    ASSERT_EQ(0, run("loadimg sq.gif sq").result);
    ASSERT_EQ(0, run("cnvimg -in sq -out g -gray").result);
    ASSERT_EQ(0, run("grad -in sq -out e -mask sobel").result);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(0, run(c.line).result) << printed_text();
        const char *saved = "out";
        if (c.grey) {
            const KernelHost::line_run refused = run("saveimg out out.gif");
            EXPECT_EQ(ERR_REPORTED, refused.result);
            ASSERT_FALSE(refused.printed.empty());
            EXPECT_EQ("  out is a grey image: convert it first with cnvimg -in out -out NAME -indc",
                      refused.printed.back());
            ASSERT_EQ(0, run("cnvimg -in out -out indexed -indc").result);
            saved = "indexed";
        }
        ASSERT_EQ(0, run(std::string("saveimg ") + saved + " out.gif").result) << printed_text();
        ASSERT_EQ(0, run("loadimg out.gif back").result);
        EXPECT_TRUE(same_picture(image("out"), image("back")));
        for (const char *name : {"out", "x", "indexed", "back"})
            remove_entry(sys(), name);
    }
}

// Edges are levels: 255 on the square's border whatever two bits the
// picture was read with, and counted as such by the byte words.
TEST_F(SavedPictures, EdgesAreLevelsOfTheWholeByte)
{
    ASSERT_EQ(0, run("loadimg sq.gif sq").result);
    ASSERT_EQ(0, run("grad -in sq -out e -mask sobel").result);
    const image_record *edges = image("e");
    EXPECT_EQ(8, edges->bits_per_pixel);
    EXPECT_EQ(nullptr, edges->palette);
    EXPECT_EQ(255, edges->rows[16][30]);
    EXPECT_EQ(0, edges->rows[5][5]);
    ASSERT_EQ(0, run("threshold -in sq -out t -val 1").result);
    EXPECT_EQ(0xFFFFFFu, colour_at(image("t"), 30, 30)) << "index 2 is above 1: white, not a palette colour";
}

}  // namespace
}  // namespace ril

// Image entries in the name space: loadimg naming and codes, saveimg file
// names and refusals, cnvimg kinds.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kernel/namespace/frames.h"
#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"
#include "testing/endless_pipe.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

// From the source tree, not __FILE__: a compiler cache may make that relative.
const fs::path fixture_dir = fs::path(RIL_SOURCE_DIR) / "engine/kernel/tests/gif";

// A fresh working directory for the test, left again at its end.
class ImageEntries : public KernelHost {
protected:
    void SetUp() override
    {
        // The host is set up before the directory changes. From then on the relative file names in
        // the tests resolve inside dir_.
        KernelHost::SetUp();
        dir_.enter();
    }

    // Looks up an entry that must be an image, so a bare call also serves as a check that it
    // exists. The record still belongs to the name space and must not be freed by the test.
    image_record *image(const char *name)
    {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        EXPECT_EQ(0, get_struct_data(sys(), name, &usage, &record)) << name;
        return static_cast<image_record *>(record);
    }

    // Inserts an indexed image of two palette entries whose pixel (x, y) is (x + y) % 3:
    // index 2 lies beyond the palette.
    void insert_small_indexed(const char *name)
    {
        // A failed ASSERT leaves only this helper, and the calling test would go on without the
        // image.
        image_record *made;
        ASSERT_EQ(0, create_image_record(name, 3, 2, IMAGE_INDEXED, &made));
        ASSERT_EQ(0, create_image_palette(2, &made->palette));
        // The first colour sums to 181, which does not divide by 3, so a grey average shows
        // rounding down to 60. The second sums to 510 and gives exactly 170.
        made->palette->red[0] = 30;
        made->palette->green[0] = 60;
        made->palette->blue[0] = 91;
        made->palette->red[1] = 255;
        made->palette->green[1] = 255;
        made->palette->blue[1] = 0;
        for (int y = 0; y < 2; y++)
            for (int x = 0; x < 3; x++)
                made->rows[y][x] = static_cast<unsigned char>((x + y) % 3);
        // From here the name space owns the record and releases it through free_image_record.
        ASSERT_EQ(0, insert_struct(sys(), name, USAGE_IMAGE, made, free_image_record));
    }

    ScratchDir dir_;
};

TEST_F(ImageEntries, LoadNamesTheEntry)
{
    fs::create_directory("pics");
    fs::copy_file(fixture_dir / "extensions.gif", "pics/flower.gif");
    fs::copy_file(fixture_dir / "extensions.gif", "plain");
    // Without a given name the entry is called after the file, minus directory and ".gif":
    // "pics/flower.gif" becomes "flower", and "plain" stays as it is. The record's own name keeps
    // the whole path.
    ASSERT_EQ(0, load_image_file(sys(), "pics/flower.gif", nullptr));
    image_record *flower = image("flower");
    EXPECT_STREQ("pics/flower.gif", flower->name);
    EXPECT_EQ(5, flower->width);
    // The derived name is taken by now, so the same file loads again only under another name.
    EXPECT_EQ(ERR_ENTRY_EXISTS, load_image_file(sys(), "pics/flower.gif", nullptr));
    ASSERT_EQ(0, load_image_file(sys(), "pics/flower.gif", "y"));
    image("y");
    ASSERT_EQ(0, load_image_file(sys(), "plain", nullptr));
    image("plain");
}

TEST_F(ImageEntries, LoadFailuresLeaveNoEntry)
{
    // A shell script with a .gif ending: the content decides, and the code is the same as for a
    // missing file.
    fs::copy_file(fixture_dir / "make_fixtures.sh", "script.gif");
    EXPECT_EQ(ERR_NOT_FOUND, load_image_file(sys(), "missing.gif", nullptr));
    EXPECT_EQ(ERR_NOT_FOUND, load_image_file(sys(), "script.gif", nullptr));
    EXPECT_EQ(0, check_name_free(sys(), "missing"));
    EXPECT_EQ(0, check_name_free(sys(), "script"));
}

// A GIF is read no further than its first image, and what is no regular
// file (a device or a pipe that never ends) is refused at once.
TEST_F(ImageEntries, ReadsNoFurtherThanTheFirstImage)
{
    EXPECT_EQ(ERR_NOT_FOUND, load_image_file(sys(), "/dev/zero", "z"));
    EXPECT_EQ(0, check_name_free(sys(), "z"));

    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    std::ifstream in(fixture_dir / "extensions.gif", std::ios::binary);
    const std::string gif((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(gif.empty());
    {
        // The pipe starts with a complete GIF, so the refusal is due to the kind of file and not
        // to its content.
        endless_pipe pipe("flower.pipe", gif, '\0', 64u << 20);
        EXPECT_EQ(ERR_NOT_FOUND, load_image_file(sys(), "flower.pipe", "flower"));
        EXPECT_EQ(0, check_name_free(sys(), "flower"));
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream("flower.gif", std::ios::binary) << gif << std::string(size_t{8} << 20, '\0');
    const long long before = process_bytes_read();
    ASSERT_EQ(0, load_image_file(sys(), "flower.gif", "flower"));
    EXPECT_EQ(5, image("flower")->width);
    // A negative count skips the check. Otherwise the load must read less than 1 MiB, which it
    // could not do if it went through the 8 MiB of zeros after the image.
    if (before >= 0) {
        EXPECT_LT(process_bytes_read() - before, 1 << 20);
    }
}

TEST_F(ImageEntries, SaveChoosesTheFileName)
{
    insert_small_indexed("img");
    // Without a file name the entry's name is used. The ending ".gif" is added unless already
    // there in lower case, so "out.GIF" becomes "out.GIF.gif".
    const struct {
        const char *file;
        const char *written;
    } cases[] = {{nullptr, "img.gif"}, {"out.gif", "out.gif"}, {"out.GIF", "out.GIF.gif"}, {"x", "x.gif"}};
    for (const auto &c : cases) {
        ASSERT_EQ(0, save_image_file(sys(), "img", c.file)) << c.written;
        EXPECT_TRUE(fs::exists(c.written)) << c.written;
    }
    EXPECT_FALSE(fs::exists("out.GIF"));
    // Reading the file back shows that index 2, beyond the two palette entries, survives saving,
    // and that the palette comes back with 256 entries.
    ASSERT_EQ(0, load_image_file(sys(), "out.GIF.gif", "again"));
    const image_record *a = image("img"), *b = image("again");
    EXPECT_EQ(8, b->bits_per_pixel);
    for (int y = 0; y < 2; y++)
        EXPECT_EQ(0, memcmp(a->rows[y], b->rows[y], 3));
    EXPECT_EQ(256, b->palette->count);
    EXPECT_EQ(255, b->palette->red[1]);
    EXPECT_EQ(0, b->palette->red[2]) << "padded with black";
}

TEST_F(ImageEntries, SaveRefusals)
{
    insert_small_indexed("img");
    ASSERT_EQ(0, convert_image(sys(), "img", "grey", IMAGE_GREY));
    ASSERT_EQ(0, convert_image(sys(), "img", "colour", IMAGE_TRUE_COLOUR));
    // Grey and true colour images are not saved as GIF, and the refusal comes before a file is
    // made. A grey image can be converted to indexed first.
    EXPECT_EQ(-325, save_image_file(sys(), "grey", nullptr));
    EXPECT_EQ(-325, save_image_file(sys(), "colour", nullptr));
    EXPECT_FALSE(fs::exists("grey.gif"));
    EXPECT_EQ(ERR_FILE_OPEN, save_image_file(sys(), "img", "no/such/dir/img.gif"));
    EXPECT_EQ(ERR_NOT_FOUND, save_image_file(sys(), "nothing", nullptr));
    // An entry that exists but is no image gets a different code from a missing name.
    ASSERT_EQ(0, insert_zeroed_field(sys(), nullptr, "field", TYPE_INT, 3));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, save_image_file(sys(), "field", nullptr));
}

TEST_F(ImageEntries, ConvertsBetweenKinds)
{
    insert_small_indexed("img");
    ASSERT_EQ(0, convert_image(sys(), "img", "grey", IMAGE_GREY));
    ASSERT_EQ(0, convert_image(sys(), "img", "colour", IMAGE_TRUE_COLOUR));
    // Made from "grey", because converting "img" to its own kind would be refused.
    ASSERT_EQ(0, convert_image(sys(), "grey", "indexed", IMAGE_INDEXED));
    ASSERT_EQ(0, convert_image(sys(), "grey", "grey_colour", IMAGE_TRUE_COLOUR));
    ASSERT_EQ(0, convert_image(sys(), "colour", "colour_grey", IMAGE_GREY));

    // Index 2 is beyond the two-entry palette: black.
    const unsigned char averages[3] = {(30 + 60 + 91) / 3, (255 + 255 + 0) / 3, 0};
    const image_record *grey = image("grey"), *colour = image("colour"), *indexed = image("indexed");
    const image_record *grey_colour = image("grey_colour"), *colour_grey = image("colour_grey");
    EXPECT_STREQ("grey", grey->name);
    EXPECT_EQ(IMAGE_GREY, grey->kind);
    EXPECT_EQ(8, grey->bits_per_pixel);
    EXPECT_EQ(nullptr, grey->palette);
    EXPECT_EQ(24, colour->bits_per_pixel);
    EXPECT_EQ(3, colour->bytes_per_pixel);
    // The palette made for a grey image is a ramp in which entry n is the grey n, so the pixel
    // bytes can stay as they are.
    ASSERT_EQ(256, indexed->palette->count);
    EXPECT_EQ(200, indexed->palette->red[200]);
    EXPECT_EQ(200, indexed->palette->blue[200]);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) {
            // Pixel (1, 0) has index 1 and so the average 170, while pixel (2, 0) has index 2 and
            // is black.
            int index = (x + y) % 3;
            unsigned char expected_grey = averages[index];
            EXPECT_EQ(expected_grey, grey->rows[y][x]);
            EXPECT_EQ(expected_grey, indexed->rows[y][x]) << "indexed -> grey -> indexed keeps the averages";
            EXPECT_EQ(expected_grey, colour_grey->rows[y][x]);
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(expected_grey, grey_colour->rows[y][3 * x + c]);
        }
    // True colour rows hold three bytes per pixel: bytes 3 to 5 are pixel 1 with 255, 255, 0, and
    // bytes 6 to 8 are pixel 2, black.
    EXPECT_EQ(255, colour->rows[0][3]);
    EXPECT_EQ(255, colour->rows[0][4]);
    EXPECT_EQ(0, colour->rows[0][5]);
    EXPECT_EQ(0, colour->rows[0][6]);
    EXPECT_EQ(0, colour->rows[0][8]);
}

TEST_F(ImageEntries, ConvertRefusals)
{
    insert_small_indexed("img");
    ASSERT_EQ(0, convert_image(sys(), "img", "colour", IMAGE_TRUE_COLOUR));
    // Refused are a conversion to the same kind and one from true colour to indexed, both with
    // -326.
    EXPECT_EQ(-326, convert_image(sys(), "img", "same", IMAGE_INDEXED));
    EXPECT_EQ(-326, convert_image(sys(), "colour", "reduced", IMAGE_INDEXED));
    // This change of kind is allowed, so only the name already in use can cause the refusal.
    EXPECT_EQ(ERR_ENTRY_EXISTS, convert_image(sys(), "img", "colour", IMAGE_GREY));
    EXPECT_EQ(ERR_NOT_FOUND, convert_image(sys(), "nothing", "x", IMAGE_GREY));
    EXPECT_EQ(0, check_name_free(sys(), "same"));
    EXPECT_EQ(0, check_name_free(sys(), "reduced"));
    EXPECT_EQ(0, check_name_free(sys(), "x"));
}

TEST_F(ImageEntries, ACopyHoldsEveryLevelOfItsOwn)
{
    insert_small_indexed("im");
    image_record *copy = nullptr;
    ASSERT_EQ(0, copy_image_record(image("im"), &copy));
    // Removing the entry frees the original, so a row or palette shared with the copy would be
    // freed memory in the checks below.
    ASSERT_EQ(0, remove_entry(sys(), "im"));  // the copy must not share a block with it
    EXPECT_STREQ("im", copy->name);
    EXPECT_EQ(3, copy->width);
    EXPECT_EQ(2, copy->height);
    EXPECT_EQ(IMAGE_INDEXED, copy->kind);
    EXPECT_EQ(1, copy->bytes_per_pixel);
    ASSERT_NE(nullptr, copy->palette);
    EXPECT_EQ(2, copy->palette->count);
    EXPECT_EQ(91, copy->palette->blue[0]);
    EXPECT_EQ(2, copy->rows[1][1]);
    free_image_record(copy);

    image_record *colour = nullptr;
    ASSERT_EQ(0, create_image_record(nullptr, 2, 1, IMAGE_TRUE_COLOUR, &colour));
    // Two pixels of three bytes make a six-byte row; index 5 is its last byte, so a copy that
    // counted pixels instead of bytes would miss it.
    colour->rows[0][5] = 7;
    ASSERT_EQ(0, copy_image_record(colour, &copy));
    EXPECT_EQ(nullptr, copy->name);
    EXPECT_EQ(nullptr, copy->palette);
    EXPECT_EQ(7, copy->rows[0][5]);
    free_image_record(copy);
    free_image_record(colour);
    // Copy still holds the address of the record freed above; the failed call has to replace it
    // with null.
    EXPECT_EQ(ERR_BAD_PARAMETERS, copy_image_record(nullptr, &copy));
    EXPECT_EQ(nullptr, copy);
}

}  // namespace
}  // namespace ril

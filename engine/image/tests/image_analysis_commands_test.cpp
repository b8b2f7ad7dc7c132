// The image analysis module's words: recognition, option reading, the
// small handlers, uasd, and the conventions of its handlers.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "image/core/analysis_entries.h"
#include "image/core/image_entries.h"
#include "image/image_modules.h"
#include "image/tests/grey_images.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/frames.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// The module's words in table order.
const char *const module_words[] = {"tolpex", "uasd",   "uad",   "negative", "tsipix",   "imgfeat",
                                    "flocfeat", "log",  "grad",  "hough",    "hough2",   "edgefr",
                                    "gr2fr",  "findtb", "fractald", "delaunay", "cutarcs", "arclength"};

class ImageAnalysisCommands : public FieldHost {
protected:
    ImageAnalysisCommands() : FieldHost(image_analysis_commands, 0) {}

    void SetUp() override
    {
        FieldHost::SetUp();
        // Two separate foreground pixels and one region of three.
        ASSERT_EQ(0, register_image(sys(), "img", drawn_image({"#.#", "...", "###"})));
    }
};

TEST_F(ImageAnalysisCommands, OptionReading)
{
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"uasd", ERR_BAD_PARAMETERS},                              // no option at all
        {"uasd -in img -out v", ERR_BAD_PARAMETERS},               // -val required
        {"uasd -in img -out v -val -1", ERR_BAD_PARAMETERS},       // -1 counts as not given
        {"uasd -in img -out v -val 5 -val -1", ERR_BAD_PARAMETERS},
        {"uasd -in img -out v -val", ERR_BAD_PARAMETERS},          // an integer without its token
        {"uasd -in img -out v -val 1x", ERR_BAD_PARAMETERS},
        {"uasd -in img -out v -val --5", ERR_BAD_PARAMETERS},
        {"uasd -in img -out v -val - 5", ERR_BAD_PARAMETERS},
        {"uasd -in img -val 3 -out", ERR_BAD_PARAMETERS},          // a name at the end is not given
        {"uasd -in img -out v -val 3 -bogus", ERR_BAD_PARAMETERS},
        {"uasd -in img -out v -val 3 stray", ERR_BAD_PARAMETERS},
        {"uasd -in img -out -val -val 3", ERR_BAD_PARAMETERS},     // an option is no name
        {"uasd -in img -out v2 -val -5", 0},
        {"uad -in a -out b -val 3 -feat 2", ERR_NOT_FOUND},
        {"uad -in a -out b -val -1 -feat 2", ERR_BAD_PARAMETERS},
        {"uad -in a -out b -val 3 -feat x", ERR_BAD_PARAMETERS},
        {"negative -in a -out b", ERR_NOT_FOUND},
        {"negative -in a", ERR_BAD_PARAMETERS},
        {"tsipix -d p -dout o -in i -feat 3", ERR_NOT_FOUND},
        {"tsipix -d p -dout o -colmost 10 20 30 -in i", ERR_NOT_FOUND},
        {"tsipix -d p -dout o -colmost 10 20 -in i", ERR_NOT_FOUND},  // 20 dropped, -in read
        {"tsipix -d p -dout o -colless 10 -in i", ERR_NOT_FOUND},
        {"tsipix -d p -dout o -in i -colmost -5", ERR_BAD_PARAMETERS},
        {"tsipix -d p -dout o -in i -colmost", ERR_BAD_PARAMETERS},
        {"tsipix -d p -dout o -in i -colless 1 2 3 4", ERR_BAD_PARAMETERS},
        {"tsipix -d p -dout o", ERR_BAD_PARAMETERS},
        {"imgfeat -in a -out b", ERR_BAD_PARAMETERS},
        {"imgfeat -in a -out b -val -1 -r 5", ERR_BAD_PARAMETERS},
        {"flocfeat -in a -out b -val 3 -r", ERR_BAD_PARAMETERS},
        {"log -in a -out b -mask", ERR_BAD_PARAMETERS},            // an integer at the end
        {"log -in a -out b -mask 3", ERR_NOT_FOUND},
        {"grad -in a -out b -tmp", ERR_NOT_FOUND},           // runs without the temporary image
        {"grad -in a -out b -mask row -thresper 5", ERR_NOT_FOUND},
        {"hough -in a -out b -tmp t -vdata v -edata e -r 5 -t 6 -l 7 -h 8 -hrad 1", ERR_NOT_FOUND},
        {"hough -in a -out b -lines 3", ERR_BAD_PARAMETERS},       // hough2's option
        {"hough2 -in a -out b -tmp t -vdata v -edata e -lines 3", 0},
        {"hough2 -in a -out b -lines x", ERR_BAD_PARAMETERS},
        {"hough2 -in a", ERR_BAD_PARAMETERS},
        {"edgefr -in a -fout f -d 2", ERR_NOT_FOUND},
        {"edgefr -in a -out f", ERR_BAD_PARAMETERS},
        {"gr2fr -vdata v -edata e -dout d", -104},               // read, then no frame v
        {"findtb -in a -dout d -size 5 -neq -t -b", ERR_NOT_FOUND},
        {"findtb -in a -dout d -t 1", ERR_BAD_PARAMETERS},         // flags take no value
        {"fractald -in a -dout d -pnts 3", ERR_NOT_FOUND},
        {"cutarcs -vdata v -edata e -dout d", -104},
        {"cutarcs -vdata v -edata e", ERR_BAD_PARAMETERS},
        {"arclength -vdata v -edata e -fout f -dout d -val -1", -104},  // a value here
        {"arclength -vdata v -edata e -fout f", ERR_BAD_PARAMETERS},
        {"Uasd -in img -out v -val 3", ERR_UNKNOWN_COMMAND},       // whole and with case
        {"uasdx -in img -out v -val 3", ERR_UNKNOWN_COMMAND},
        {"UASD", ERR_UNKNOWN_COMMAND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_FALSE(exists("v"));  // refused lines change nothing
}

TEST_F(ImageAnalysisCommands, DelaunayIsDeclinedWithTheCursorUnmoved)
{
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("delaunay -in a -out b"));
    EXPECT_STREQ("delaunay", current_token());
}

TEST_F(ImageAnalysisCommands, TolpexMakesItsFrameOnce)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("tolpex -zz 3"));  // an option it does not know
    EXPECT_FALSE(exists("tolpex"));
    ASSERT_EQ(0, run("tolpex"));
    EXPECT_EQ((std::vector<float>{42.0f}), floats_at("tolpex.testi"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("tolpex"));
    EXPECT_EQ((std::vector<std::string>{"testi"}), members_of("tolpex"));
}

// No earlier module of the chain claims a word of this module, and through
// the executor each word answers this module's answer without a reply.
TEST_F(ImageAnalysisCommands, EveryWordReachesThisModule)
{
    int slot = -1;
    for (int s = 0; s < command_chain_length; s++)
        if (command_chain[s].call == image_analysis_commands)
            slot = s;
    ASSERT_EQ(15, slot);  // slot 16, counted from 1
    for (const char *word : module_words) {
        for (int s = 0; s < slot; s++) {
            const char *args = nullptr;
            ASSERT_EQ(0, tokenize_line(word, &args, list_option_words, list_option_ends));
            ret_buffer *reply = nullptr;
            EXPECT_EQ(ERR_UNKNOWN_COMMAND, command_chain[s].call(module_call{sys(), first_token(), &reply, args,
                                                                              nullptr, 0}))
                << word << " is claimed by " << command_chain[s].module;
        }
        if (std::string(word) == "tolpex" || std::string(word) == "delaunay")
            continue;
        const line_run r = KernelHost::run(word);
        EXPECT_EQ(ERR_REPORTED, r.result) << word;
        EXPECT_NE(std::string::npos, printed_text().find("Returned error -3")) << word;
        EXPECT_TRUE(r.reply.empty()) << word;
        clear_printed();
    }
    const line_run tolpex = KernelHost::run("tolpex");
    EXPECT_EQ(0, tolpex.result);
    EXPECT_TRUE(tolpex.reply.empty());
    EXPECT_TRUE(exists("tolpex"));
}

// ---- uasd --------------------------------------------------------------------

TEST_F(ImageAnalysisCommands, UasdCountsRegionsBySize)
{
    ASSERT_EQ(0, run("uasd -in img -out v -val 100"));
    EXPECT_EQ((std::vector<float>{0, 2, 0, 1, 0, 0, 0, 0, 0, 0}), floats_at("v"));
    ASSERT_EQ(0, run("uasd -in img -out none -val -5"));  // below every grey: no region
    EXPECT_EQ(std::vector<float>(10, 0.0f), floats_at("none"));
    ASSERT_EQ(0, run("uasd -in img -out all -val 255"));  // one region of the whole image
    EXPECT_EQ(1.0f, floats_at("all")[9]);
}

TEST_F(ImageAnalysisCommands, UasdErrors)
{
    add_floats("", "field", {1.0f});
    EXPECT_EQ(ERR_NOT_FOUND, run("uasd -in nothing -out v -val 3"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("uasd -in field -out v -val 3"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("uasd -in img -out field -val 3"));
    EXPECT_EQ((std::vector<float>{1.0f}), floats_at("field"));
}

// w*h + 1 elements beyond an entry's count: refused before anything is
// allocated (this record has no pixel rows at all).
TEST_F(ImageAnalysisCommands, UasdRefusesAVectorBeyondTheEntryCount)
{
    image_record *huge = static_cast<image_record *>(calloc(1, sizeof(image_record)));
    ASSERT_NE(nullptr, huge);
    huge->width = 65535;
    huge->height = 40000;
    huge->kind = IMAGE_INDEXED;
    ASSERT_EQ(0, insert_struct(sys(), "huge", USAGE_IMAGE, huge, free_image_record));
    EXPECT_EQ(ERR_NO_MEMORY, run("uasd -in huge -out v -val 3"));
    EXPECT_FALSE(exists("v"));
}

// ---- Output images -----------------------------------------------------------------

TEST_F(ImageAnalysisCommands, OutputImagesTakeTheSourcesShape)
{
    image_ptr indexed = grey_image(4, 3, 9, IMAGE_INDEXED);
    ASSERT_EQ(0, create_image_palette(256, &indexed->palette));
    indexed->bits_per_pixel = 5;
    image_ptr colour = grey_image(2, 2, 9, IMAGE_TRUE_COLOUR);
    image_ptr odd = grey_image(3, 1, 9);
    odd->bytes_per_pixel = 2;  // a grey record of two bytes per pixel
    for (const image_record *source : {indexed.get(), colour.get(), odd.get()}) {
        const std::string path = "out" + std::to_string(source->kind) + std::to_string(source->bytes_per_pixel);
        image_record *made = nullptr;
        ASSERT_EQ(0, insert_output_image(sys(), path.c_str(), *source, &made));
        ASSERT_NE(nullptr, made);
        EXPECT_STREQ(path.c_str(), made->name);
        EXPECT_EQ(source->kind, made->kind);
        EXPECT_EQ(source->width, made->width);
        EXPECT_EQ(source->height, made->height);
        EXPECT_EQ(8 * source->bytes_per_pixel, made->bits_per_pixel) << "levels take the whole byte";
        EXPECT_EQ(source->bytes_per_pixel, made->bytes_per_pixel);
        EXPECT_EQ(nullptr, made->palette);
        for (int32_t y = 0; y < made->height; y++)
            for (int32_t x = 0; x < made->width * made->bytes_per_pixel; x++)
                EXPECT_EQ(0, made->rows[y][x]);
        image_record *found = nullptr;
        ASSERT_EQ(0, fetch_image(sys(), path.c_str(), &found));
        EXPECT_EQ(made, found);
        // A taken path: its code, and nothing kept (the sanitizer sees a leak).
        EXPECT_EQ(ERR_ENTRY_EXISTS, insert_output_image(sys(), path.c_str(), *source, &made));
        EXPECT_EQ(nullptr, made);
    }
}

}  // namespace
}  // namespace ril

// The toolbox module: its words and their place in the chain, the shared
// option rules, and the basic im words.
#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "image/core/im_image.h"
#include "image/core/im_results.h"
#include "image/toolbox/im_words.h"
#include "image/core/image_entries.h"
#include "image/image_modules.h"
#include "image/tests/grey_images.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_host.h"

namespace ril {
namespace {

// The fixture runs im words and looks at the images they leave in the namespace of sys().
// make_levels fills a small image with known levels, level() reads one back, and image() gives the
// im_image itself for fields such as depth and the view offset.
class Toolbox : public FieldHost {
protected:
    Toolbox() : FieldHost(toolbox_commands, 0) {}

    // The pointer leads to the namespace's own image, so a test that writes through it, as to
    // x_offset or time_index, changes what later words see. A missing name records a failure and
    // returns null.
    im_image *image(const char *name)
    {
        im_image *im = nullptr;
        EXPECT_EQ(0, im_lookup(sys(), name, &im)) << name;
        return im;
    }

    // An 8-bit image whose pixel (x, y) holds level 10 y + x.
    void make_levels(const char *name, int32_t width, int32_t height, int32_t depth = 8)
    {
        im_image *im = im_create(2, depth, width, height, 0, 0, 0);
        ASSERT_TRUE(im);
        // A pixel travels as 32 bits with its level in the top depth bits: level 21 of 8 bits is
        // 21 << 24. A level must be below 2^depth, or the shift drops its upper bits, so a 4-bit
        // image can hold levels up to 15.
        for (int32_t y = 0; y < height; y++)
            for (int32_t x = 0; x < width; x++)
                im_put_pixel(im, x, y, static_cast<uint32_t>(10 * y + x) << (32 - depth));
        ASSERT_EQ(0, im_register(sys(), name, im));
    }

    // Undoes the shift of make_levels and returns the plain level. A missing image gives 0 besides
    // the failure recorded by image(), so a test that expects level 0 still fails.
    uint32_t level(const char *name, int64_t x, int64_t y)
    {
        const im_image *im = image(name);
        return im ? im_get_pixel(im, x, y) >> (32 - im->depth) : 0;
    }
};

// ---- The module ------------------------------------------------------------------

// A word stands once in the table (a second row of it could never run), and
// the module answers its words exactly as written and no other.
TEST_F(Toolbox, AnswersEachOfItsWordsOnce)
{
    std::set<std::string> seen;
    for (int k = 0; k < toolbox_table.count; k++)
        EXPECT_TRUE(seen.insert(toolbox_table.words[k].word).second) << toolbox_table.words[k].word << " twice";
    // The near misses are a table word in another case, one cut short, one with a letter added,
    // and two bare beginnings: im, and shell, with which shellgetcwd starts.
    for (const char *word : {"IMCREATE", "imcreat", "imcreatex", "im", "shell"}) {
        ret_buffer *reply = nullptr;
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, toolbox_commands(module_call{sys(), word, &reply, "", nullptr, 0})) << word;
        RIL_print_ret_buffer(&reply, [](const char *) {});
    }
}

// No earlier module of the chain claims a toolbox word (the method family
// compares without case, so a clash would shadow the word), and through the
// executor every word reaches this module.
TEST_F(Toolbox, EveryWordReachesThisModule)
{
    int slot = -1;
    for (int s = 0; s < command_chain_length; s++)
        if (command_chain[s].call == toolbox_commands)
            slot = s;
    // slot stays -1 when no row of the chain calls toolbox_commands, so this line also stops the
    // test in that case.
    ASSERT_EQ(16, slot);  // slot 17, counted from 1
    for (int k = 0; k < toolbox_table.count; k++) {
        const char *word = toolbox_table.words[k].word;
        for (int s = 0; s < slot; s++) {
            const char *args = nullptr;
            // The line is tokenized again for each earlier module, so that each one starts with
            // the cursor on the word, wherever the module before left it.
            ASSERT_EQ(0, tokenize_line(word, &args, list_option_words, list_option_ends));
            ret_buffer *reply = nullptr;
            EXPECT_EQ(ERR_UNKNOWN_COMMAND,
                      command_chain[s].call(module_call{sys(), first_token(), &reply, args, nullptr, 0}))
                << word << " is claimed by " << command_chain[s].module;
            RIL_print_ret_buffer(&reply, [](const char *) {});
        }
        // An empty line is no error to these words, so there is no refusal to look for in the
        // printed text.
        if (strcmp(word, "data2im") == 0 || strcmp(word, "im2data") == 0 || strcmp(word, "shellgetcwd") == 0 ||
            strcmp(word, "impnn1d") == 0)
            continue;  // they answer 0 without options
        // Every word is built: it reads its options and refuses a line without them.
        KernelHost::run(word);
        EXPECT_NE(std::string::npos, printed_text().find("Returned error -3")) << word;
        // Without this, the message of one word would still be in the text and satisfy the check
        // for the next.
        clear_printed();
    }
}

TEST_F(Toolbox, OptionReading)
{
    make_levels("a", 2, 2);
    const struct {
        const char *line;
        int code;
    } cases[] = {
        {"imcreate -n x -t x2 -d 8 -w 2 -h 2", ERR_BAD_PARAMETERS},  // a letter in an integer
        {"imcreate -n x -d 8 -w 2 -h 2 -t", ERR_BAD_PARAMETERS},     // an integer at the end
        {"imcreate -n x -t 2 -d 8 -w - -h 2", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 2 -d 8 -w 2.5 -h 2", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 2 -d 8 -w -a -h 2", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 2 -d 8 -w 2 -h 2 -bogus", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 2 -d 8 -w 2 -h 2 stray", ERR_BAD_PARAMETERS},
        {"imcreate -t 2 -d 8 -w 2 -h 2 -n", ERR_BAD_PARAMETERS},     // a name at the end is not given
        {"imcreate -t 2 -d 8 -w 2 -h 2", ERR_BAD_PARAMETERS},
        {"imnegate -dest b", ERR_BAD_PARAMETERS},
        {"imcopy -src a -dest b -dest c", 0},                         // the last value holds
        {"imputpixel -n a -x -3 -v 5", 0},                            // "-3" is minus three
        {"imsize -n a -fout", 0},                                     // -fout not given: nothing made
        {"data2im", 0},
        {"im2data -src p -dest q", 0},
        {"imsegment3d -src a -anything 1", ERR_BAD_PARAMETERS},  // built: its options are checked
        {"imsegment3d", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_TRUE(exists("c"));
    // b is named twice above: by imnegate, refused for want of -src, and by the first -dest of
    // imcopy, which the second one replaces. Its absence checks both.
    EXPECT_FALSE(exists("b"));
    EXPECT_FALSE(exists("x"));
}

TEST_F(Toolbox, OtherWordsAreLeftToTheChain)
{
    for (const char *word : {"Imcreate", "IMCREATE", "imcreat", "imcreatex"}) {
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, run((std::string(word) + " -n a -t 2").c_str())) << word;
        EXPECT_STREQ(word, current_token());  // the cursor stays on the word
    }
}

// The float kind and the feature mask, which later words use, on rows of
// their own under the toolbox's policy.
TEST_F(Toolbox, FloatOptionsAndFeatureMasks)
{
    // -f stands at 1.5 when it is not given, and the flags carry the mask bits 1 and 4. The
    // function of the row below is not called: the test only reads options, through
    // read_command_args.
    constexpr option_spec options[] = {opt_float("-f", 1.5), opt_flag("-a", 1), opt_flag("-b", 4)};
    const command_word row = word_row("test", options, [](const module_call &, const command_args &) { return 0; });
    // The mask is the or of the bits of the flags given, so -a -b gives 1 | 4 = 5; with no flag
    // given it is 0xffff. A minus sign needs a digit after it: "-0.5" passes and "-.5" is refused,
    // while ".5" without a sign passes.
    const struct {
        std::vector<const char *> tokens;
        int code;
        double value;
        int32_t mask;
    } cases[] = {
        {{}, 0, 1.5, 0xffff},
        {{"-f", "2.25"}, 0, 2.25, 0xffff},
        {{"-f", "-0.5", "-b"}, 0, -0.5, 4},
        {{"-f", ".5", "-a", "-b"}, 0, 0.5, 5},
        {{"-f", "."}, 0, 0.0, 0xffff},  // digits and "." only: a lone "." is a number
        {{"-f", "-.5"}, ERR_BAD_PARAMETERS, 0, 0},
        {{"-f", "1e3"}, 0, 1000, 0xffff},  // an exponent, as a float is substituted
        {{"-f", "1e"}, ERR_BAD_PARAMETERS, 0, 0},
        {{"-f", "+1"}, ERR_BAD_PARAMETERS, 0, 0},
        {{"-f", "--1"}, ERR_BAD_PARAMETERS, 0, 0},
        {{"-f"}, ERR_BAD_PARAMETERS, 0, 0},
    };
    const char *const flags[] = {"-a", "-b"};
    for (const auto &c : cases) {
        command_args args;
        const int code = read_command_args(row, toolbox_table.policy, c.tokens.data(),
                                           static_cast<int>(c.tokens.size()), args);
        EXPECT_EQ(c.code, code) << (c.tokens.size() > 1 ? c.tokens[1] : "");
        if (code != 0)
            continue;
        EXPECT_EQ(c.value, args.number("-f"));
        EXPECT_EQ(c.mask, feature_mask(args, flags, 2));
    }
}

// ---- imcreate and the attribute words ----------------------------------------------

TEST_F(Toolbox, ImcreateFillsAllOnes)
{
    ASSERT_EQ(0, run("imcreate -n g -t 2 -d 8 -w 3 -h 2 -ti 4 -ci 5 -li 6"));
    ASSERT_EQ(0, run("imgetpixel -n g -x 2 -y 1 -v p"));
    // Reading a packed pixel gives the middle of its level, not its lower edge: level 255 of 8
    // bits reads as 255 * 2^24 + 2^23. The sum is 511 * 2^23, which a float holds exactly.
    EXPECT_EQ((std::vector<float>{255.0f * 16777216.0f + 8388608.0f}), floats_at("p"));
    const im_image *g = image("g");
    EXPECT_EQ(4, g->time_index);
    EXPECT_EQ(5, g->colour_index);
    EXPECT_EQ(6, g->layer_index);

    ASSERT_EQ(0, run("imcreate -n b -t 1 -d 1 -w 40 -h 1"));
    // The set bit of a type 1 image reads as all 32 bits, not as the top bit alone. Column 39 lies
    // past the first 32 pixels of the row.
    EXPECT_EQ(0xFFFFFFFFu, im_get_pixel(image("b"), 39, 0));
    ASSERT_EQ(0, run("imcreate -n f -t 3 -d 8 -w 1 -h 1"));
    // Type 3 is stored in 32 bits, so the depth of 8 asked for is replaced, not refused.
    EXPECT_EQ(32, image("f")->depth);
    EXPECT_EQ(0xFFFFFFFFu, im_get_pixel(image("f"), 0, 0));
    ASSERT_EQ(0, run("imcreate -n e -t 2 -d 8 -w 0 -h 0"));

    // An absent -t, -d or -w and a negative height answer ERR_NO_MEMORY, while a type or depth
    // that is given but cannot be stored answers ERR_BAD_PARAMETERS. Two sides of 2147483647 at 4
    // bytes a pixel come to just under 2^64 bytes, beyond a signed 64-bit count.
    const struct {
        const char *line;
        int code;
    } refusals[] = {
        {"imcreate -n x -t 2 -d 8 -h 2", ERR_NO_MEMORY},  // no -w
        {"imcreate -n x -d 8 -w 2 -h 2", ERR_NO_MEMORY},
        {"imcreate -n x -t 2 -w 2 -h 2", ERR_NO_MEMORY},
        {"imcreate -n x -t 2 -d 8 -w 2 -h -5", ERR_NO_MEMORY},
        {"imcreate -n x -t 2 -d 3 -w 2 -h 2", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 1 -d 64 -w 2 -h 2", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 2 -d 32 -w 2147483647 -h 2147483647", ERR_NO_MEMORY},
        {"imcreate -n x -t 4 -d 32 -w 100000 -h 100000", ERR_NO_MEMORY},
        {"imcreate -n g -t 2 -d 8 -w 2 -h 2", ERR_ENTRY_EXISTS},
        // A type the toolbox cannot store, however large: refused at once,
        // not made as an image without pixels and visited pixel by pixel.
        {"imcreate -n x -t 0 -d 0 -w 100000 -h 100000", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 5 -d 8 -w 100000 -h 100000", ERR_BAD_PARAMETERS},
        {"imcreate -n x -t 9 -d 32 -w 2 -h 2", ERR_BAD_PARAMETERS},
    };
    for (const auto &r : refusals)
        EXPECT_EQ(r.code, run(r.line)) << r.line;
    EXPECT_FALSE(exists("x"));
}

TEST_F(Toolbox, ImcreateSetsTheBitsOfEveryPixelAndNoOthers)
{
    // The row fill against rows written pixel by pixel, for every type and
    // depth and for widths that end inside a byte and inside a word.
    const struct {
        int32_t type, depth;
    } kinds[] = {{1, 1}, {2, 1}, {2, 2}, {2, 4}, {2, 8}, {2, 16}, {2, 32}, {3, 32}, {4, 32}};
    for (const auto &k : kinds) {
        // Widths 0 to 67 pass the ends of the first two 32-bit words at depth 1, and give each
        // possible count of pixels in the last byte at depths 1, 2 and 4.
        for (int32_t width = 0; width <= 67; width++) {
            const std::string line = "imcreate -n made -t " + std::to_string(k.type) + " -d " +
                                     std::to_string(k.depth) + " -w " + std::to_string(width) + " -h 2";
            ASSERT_EQ(0, run(line.c_str())) << line;
            std::unique_ptr<im_image, int (*)(im_image *)> want(im_create(k.type, k.depth, width, 2, 0, 0, 0),
                                                                im_free);
            ASSERT_TRUE(want);
            for (int64_t y = 0; y < 2; y++)
                for (int64_t x = 0; x < width; x++)
                    im_put_pixel(want.get(), x, y, 0xFFFFFFFFu);
            const im_image *made = image("made");
            // Checked first, since memcmp below reads want->row_bytes bytes from both rows.
            ASSERT_EQ(want->row_bytes, made->row_bytes);
            for (int y = 0; y < 2; y++) {
                // Whole rows are compared, with the bits after the last pixel. At depth 1 and
                // width 3 a fill that wrote a full byte would set five bits too many and differ
                // from the row written pixel by pixel.
                EXPECT_EQ(0, memcmp(want->rows[y], made->rows[y], want->row_bytes)) << line << ", row " << y;
                // The wanted image is written through im_put_pixel alone, so this holds the
                // imaginary rows to what im_create and im_put_pixel leave there: a fill that set
                // them to ones as well would show here.
                if (made->imag_rows) {
                    EXPECT_EQ(0, memcmp(want->imag_rows[y], made->imag_rows[y], want->row_bytes)) << line;
                }
            }
            // imcreate refuses a name in use, so made has to go before the next width.
            ASSERT_EQ(0, remove_entry(sys(), "made"));
        }
    }
}

TEST_F(Toolbox, AttributeWords)
{
    ASSERT_EQ(0, run("imcreate -n g -t 2 -d 8 -w 1 -h 1 -ti 1 -ci 2 -li 3"));
    const struct {
        const char *word;
        int32_t im_image::*field;
    } words[] = {{"time", &im_image::time_index}, {"color", &im_image::colour_index},
                 {"layer", &im_image::layer_index}};
    int32_t start = 1;
    for (const auto &w : words) {
        const std::string get = std::string("imget") + w.word, put = std::string("imput") + w.word;
        ASSERT_EQ(0, run((get + " -n g -v v" + w.word).c_str()));
        EXPECT_EQ((std::vector<int32_t>{start++}), ints_at((std::string("v") + w.word).c_str()));
        EXPECT_EQ(0, run((put + " -n g -v -42").c_str()));
        EXPECT_EQ(-42, image("g")->*w.field);
        EXPECT_EQ(0, run((put + " -n g -v abc").c_str()));  // no number: nothing changes
        EXPECT_EQ(-42, image("g")->*w.field);
        EXPECT_EQ(0, run((put + " -n g -v 17xyz").c_str()));  // the leading number
        EXPECT_EQ(17, image("g")->*w.field);
        EXPECT_EQ(ERR_NOT_FOUND, run((put + " -n none -v 1").c_str()));
    }
    // Each pair reaches its own attribute.
    ASSERT_EQ(0, run("imputcolor -n g -v 5"));
    // The loop left each attribute at 17, so only the colour may differ now.
    EXPECT_EQ(17, image("g")->time_index);
    EXPECT_EQ(5, image("g")->colour_index);
    EXPECT_EQ(17, image("g")->layer_index);

    // A value goes into an existing frame only if it fits the frame's length: a single time index
    // fits one, while two holds fields of two values and refuses it.
    add_ints("one", "k", {5});
    add_ints("two", "k", {5, 6});
    EXPECT_EQ(0, run("imgettime -n g -v one.t"));
    EXPECT_EQ((std::vector<int32_t>{17}), ints_at("one.t"));
    EXPECT_EQ(ERR_LENGTH_MISMATCH, run("imgettime -n g -v two.t"));
    EXPECT_EQ(ERR_BAD_FIELD_NAME,
              run("imgettime -n g -v a_name_of_fifty_characters_is_one_too_long_for_it_"));
    // vtime was made by the loop above. As a target it is a name in use; as the source in the next
    // line it is a vector and not an image.
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("imgettime -n g -v vtime"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("imgettime -n vtime -v w"));
}

// ---- Pixels ----------------------------------------------------------------------------

TEST_F(Toolbox, PixelWords)
{
    make_levels("a", 4, 3);
    ASSERT_EQ(0, run("imputpixel -n a -x 1 -y 2 -v 1677721600"));  // 100 * 2^24
    EXPECT_EQ(100u, level("a", 1, 2));
    ASSERT_EQ(0, run("imputpixel -n a -x 1 -y 2 -v abc"));
    EXPECT_EQ(100u, level("a", 1, 2));
    ASSERT_EQ(0, run("imputpixel -n a -x 0 -y 0 -v 4294967295.9e0"));  // strtod reads the exponent
    EXPECT_EQ(255u, level("a", 0, 0));
    ASSERT_EQ(0, run("imputpixel -n a -x 0 -y 0 -v -16777216"));  // low 32 bits of -2^24: level 255
    EXPECT_EQ(255u, level("a", 0, 0));
    ASSERT_EQ(0, run("imputpixel -n a -x 9 -y 0 -v 0"));  // outside: dropped
    // Column -1 mirrors to column 1, which holds level 1, and the value read is the middle of that
    // level.
    ASSERT_EQ(0, run("imgetpixel -n a -x -1 -y 0 -v p"));  // reads column 1
    EXPECT_EQ((std::vector<float>{1.0f * 16777216.0f + 8388608.0f}), floats_at("p"));
    ASSERT_EQ(0, run("imgetipixel -n a -v i"));
    EXPECT_EQ((std::vector<float>{0.0f}), floats_at("i"));

    ASSERT_EQ(0, run("imcreate -n c -t 4 -d 32 -w 2 -h 2"));
    // A type 4 image stores the number itself as a float, with separate real and imaginary parts.
    // For the packed image above, -v was a 32-bit value with the level in its top bits.
    ASSERT_EQ(0, run("imputpixel -n c -x 1 -y 1 -v -2.5"));
    ASSERT_EQ(0, run("imputipixel -n c -x 1 -y 1 -v 0.25"));
    ASSERT_EQ(0, run("imgetpixel -n c -x 1 -y 1 -v cr"));
    ASSERT_EQ(0, run("imgetipixel -n c -x 1 -y 1 -v ci"));
    EXPECT_EQ((std::vector<float>{-2.5f}), floats_at("cr"));
    EXPECT_EQ((std::vector<float>{0.25f}), floats_at("ci"));
    ASSERT_EQ(0, run("imputipixel -n a -x 2 -y 2 -v 3"));  // a packed image has no imaginary part
    EXPECT_EQ(22u, level("a", 2, 2));

    // A type outside 1..4 has no pixels: nothing is made.
    ASSERT_EQ(0, im_register(sys(), "odd", im_create(7, 8, 2, 2, 0, 0, 0)));
    EXPECT_EQ(0, run("imgetpixel -n odd -v q"));
    EXPECT_FALSE(exists("q"));
    EXPECT_EQ(ERR_NOT_FOUND, run("imgetpixel -n none -v q"));
}

// ---- Conversion and copies ----------------------------------------------------------------

TEST_F(Toolbox, ImconvertAndImcopy)
{
    make_levels("a", 3, 3);
    ASSERT_EQ(0, run("imconvert -src a -dest f -t 3 -d 32"));
    // Pixel (1,2) holds level 21. Its packed value, 21.5 * 2^24, goes into the float image as a
    // number and not as a bit pattern, so the float read here is 360710144.
    EXPECT_EQ(21.0f * 16777216.0f + 8388608.0f, im_float_of(im_get_pixel(image("f"), 1, 2)));
    ASSERT_EQ(0, run("imconvert -src f -dest b -t 2 -d 4"));
    EXPECT_EQ(1u, level("b", 1, 2));  // level 21 keeps its top four bits
    const struct {
        const char *line;
        int code;
    } refusals[] = {
        {"imconvert -src a -dest x -d 8", ERR_NO_MEMORY},
        {"imconvert -src a -dest x -t 2", ERR_NO_MEMORY},
        {"imconvert -src a -dest x -t 5 -d 8", ERR_BAD_PARAMETERS},
        {"imconvert -src a -dest x -t 0 -d 8", ERR_BAD_PARAMETERS},
        {"imconvert -src a -dest x -t 2 -d 12", ERR_BAD_PARAMETERS},
        {"imconvert -src none -dest x -t 2 -d 8", ERR_NOT_FOUND},
        {"imconvert -src a -dest f -t 2 -d 8", ERR_ENTRY_EXISTS},
    };
    for (const auto &r : refusals)
        EXPECT_EQ(r.code, run(r.line)) << r.line;
    EXPECT_FALSE(exists("x"));

    // Column x of the copy is read from column x + 1 of a, so its rows start at levels 1 and 11,
    // and its third column falls outside the image.
    image("a")->x_offset = 1;  // the copy holds the viewed pixels, with a zero view
    ASSERT_EQ(0, run("imcopy -src a -dest c"));
    image("a")->x_offset = 0;
    const im_image *c = image("c");
    EXPECT_EQ(0, c->x_offset);
    const std::vector<uint32_t> want = {1, 2, 2, 11, 12, 12};  // x = 3 reflects to 2
    std::vector<uint32_t> got;
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            got.push_back(level("c", x, y));
    EXPECT_EQ(want, got);

    ASSERT_EQ(0, run("imcreate -n z -t 4 -d 32 -w 2 -h 1"));
    im_put_imag(image("z"), 1, 0, im_bits_of(9.0f));
    ASSERT_EQ(0, run("imcopy -src z -dest z2"));
    EXPECT_EQ(9.0f, im_float_of(im_get_imag(image("z2"), 1, 0)));
}

TEST_F(Toolbox, ImcopylistSharesTheMembers)
{
    add_ints("src", "a", {1, 2});
    add_ints("src", "b", {3, 4});
    add_ints("other", "c", {1, 2, 3});
    ASSERT_EQ(0, link_member(sys(), "src", "other.c"));  // members of any length link
    ASSERT_EQ(0, run("imcopylist -src src -dest dst"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), members_of("dst"));
    // Both names give the same entry: the members are linked, not copied, so a change made through
    // src.a shows in dst.a.
    EXPECT_EQ(find("src.a"), find("dst.a"));
    EXPECT_EQ(0, find("dst")->usage);
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("imcopylist -src src -dest dst"));
    EXPECT_EQ(ERR_NOT_FOUND, run("imcopylist -src none -dest d2"));
}

// ---- File images and matrices --------------------------------------------------------------

TEST_F(Toolbox, FileImagesBothWays)
{
    image_ptr indexed = grey_image(3, 2, 0, IMAGE_INDEXED);
    // Row 1 holds the colour indices 0, 7 and 14. image2im takes the index as the level, so pixel
    // (2,1) must come out as 14.
    for (int x = 0; x < 3; x++)
        indexed->rows[1][x] = static_cast<unsigned char>(7 * x);
    ASSERT_EQ(0, enter_image(sys(), "gif", indexed.release()));
    ASSERT_EQ(0, run("image2im -src gif -dest im"));
    const im_image *im = image("im");
    EXPECT_EQ(IM_PACKED, im->pixel_type);
    EXPECT_EQ(8, im->depth);
    EXPECT_EQ(14u, level("im", 2, 1));
    ASSERT_EQ(0, enter_image(sys(), "grey", grey_image(2, 2).release()));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("image2im -src grey -dest x"));

    make_levels("r", 2, 1);
    make_levels("g", 2, 1);
    make_levels("b", 2, 1);
    // Pixel (0,0) becomes 200, 0, 50 while pixel (1,0) keeps level 1 in each channel, so the
    // expected bytes show the order red, green, blue within a pixel.
    im_put_pixel(image("r"), 0, 0, 200u << 24);
    im_put_pixel(image("b"), 0, 0, 50u << 24);
    ASSERT_EQ(0, run("im2image -red r -green g -blue b -dest rgb"));
    image_record *rgb = nullptr;
    ASSERT_EQ(0, fetch_image(sys(), "rgb", &rgb));
    EXPECT_EQ(IMAGE_TRUE_COLOUR, rgb->kind);
    EXPECT_EQ((std::vector<int>{200, 0, 50, 1, 1, 1}), std::vector<int>(rgb->rows[0], rgb->rows[0] + 6));

    ASSERT_EQ(0, run("im2image -gray r -dest gr"));
    image_record *gr = nullptr;
    ASSERT_EQ(0, fetch_image(sys(), "gr", &gr));
    EXPECT_EQ(IMAGE_GREY, gr->kind);
    EXPECT_EQ(200, gr->rows[0][0]);
    EXPECT_STREQ("gr", gr->name);

    EXPECT_EQ(0, run("im2image -red r -green g -dest none"));  // a channel missing: nothing made
    EXPECT_FALSE(exists("none"));
    make_levels("wide", 3, 1);
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("im2image -red r -green wide -blue b -dest x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("im2image -gray r -dest gr"));
    EXPECT_FALSE(exists("x"));
}

TEST_F(Toolbox, MatricesRoundTrip)
{
    ASSERT_EQ(0, run("imcreate -n f -t 3 -d 32 -w 3 -h 2"));
    // The values are quarters, from 0.5 down to -2.5, which a float holds exactly, so the round
    // trip can be compared with ==. An image row becomes a matrix row, so the width comes back
    // from the columns and the height from the rows.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            im_put_pixel(image("f"), x, y, im_bits_of(static_cast<float>(x - 10 * y) / 4));
    ASSERT_EQ(0, run("im2matrix -src f -dest m"));
    ASSERT_EQ(0, run("matrix2im -src m -dest back"));
    const im_image *back = image("back");
    ASSERT_EQ(3, back->width);
    ASSERT_EQ(2, back->height);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            EXPECT_EQ(static_cast<float>(x - 10 * y) / 4, im_float_of(im_get_pixel(back, x, y)));

    // A flat matrix reads the same through the element accessor.
    float *flat = static_cast<float *>(malloc(6 * sizeof(float)));
    for (int k = 0; k < 6; k++)
        flat[k] = static_cast<float>(k);  // column order: (r, c) at c * 2 + r
    ASSERT_EQ(0, create_flat_matrix_entry(sys(), "flat", flat, 2, 3));
    ASSERT_EQ(0, run("matrix2im -src flat -dest fi"));
    // Pixel (2,1) is row 1, column 2 of the matrix, which stands at 2 * 2 + 1 = 5 in column order.
    EXPECT_EQ(5.0f, im_float_of(im_get_pixel(image("fi"), 2, 1)));

    int32_t *dims = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    dims[0] = 1;
    dims[1] = 1;
    void *values = nullptr;
    ASSERT_EQ(0, alloc_matrix_values(MATRIX_INT, dims, 2, &values));
    ASSERT_EQ(0, create_matrix_entry(sys(), "ints", values, dims, 2, MATRIX_INT));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("matrix2im -src ints -dest x"));
    EXPECT_EQ(ERR_TYPE_OR_USAGE, run("matrix2im -src f -dest x"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("im2matrix -src f -dest m"));
}

// ---- Whole-image words ----------------------------------------------------------------------

TEST_F(Toolbox, Imhistogram)
{
    // The 15 levels 0 to 4, 10 to 14 and 20 to 24 all differ. With 8 bits the bin is the level, so
    // bin 24 counts pixel (4,2) alone.
    make_levels("a", 5, 3);
    ASSERT_EQ(0, run("imhistogram -src a -fout h -bits 8"));
    const std::vector<int32_t> h = ints_at("h");
    ASSERT_EQ(256u, h.size());
    int32_t sum = 0;
    for (int32_t v : h)
        sum += v;
    EXPECT_EQ(15, sum);
    EXPECT_EQ(1, h[24]);
    // One bit keeps the top bit of the pixel, which is 0 for levels below 128, so all 15 pixels
    // fall in bin 0.
    ASSERT_EQ(0, run("imhistogram -src a -fout h1 -bits 1"));
    EXPECT_EQ((std::vector<int32_t>{15, 0}), ints_at("h1"));
    ASSERT_EQ(0, run("imhistogram -src a -fout h24 -bits 24"));
    EXPECT_EQ(1u << 24, ints_at("h24").size());
    // A float image counts the integer parts' low 32 bits, as a packed copy holds them.
    ASSERT_EQ(0, run("imcreate -n f -t 3 -d 32 -w 3 -h 1"));
    // 3.0e9 falls in bin 178, -1 wraps to 2^32 - 1 and bin 255, and 0.5 is cut to 0 and bin 0. The
    // line gives no -bits, and these are the bins of 8 bits.
    im_put_pixel(image("f"), 0, 0, im_bits_of(3.0e9f));
    im_put_pixel(image("f"), 1, 0, im_bits_of(-1.0f));
    im_put_pixel(image("f"), 2, 0, im_bits_of(0.5f));
    ASSERT_EQ(0, run("imhistogram -src f -fout hf"));
    const std::vector<int32_t> hf = ints_at("hf");
    EXPECT_EQ(1, hf[0]);
    EXPECT_EQ(1, hf[3000000000u >> 24]);
    EXPECT_EQ(1, hf[255]);
    for (const char *bits : {"0", "25", "32", "-1"})
        EXPECT_EQ(ERR_BAD_PARAMETERS, run((std::string("imhistogram -src a -fout x -bits ") + bits).c_str()));
    EXPECT_FALSE(exists("x"));
}

TEST_F(Toolbox, Imconstraint)
{
    make_levels("a", 4, 1);  // levels 0 1 2 3
    // Bounds are 24-bit numbers put in the top 24 bits: level L of 8 bits is
    // L * 65536 + 32768 on that scale.
    const struct {
        // The options, and what the source levels 0 1 2 3 become. In the fourth rule lb is the
        // value of level 1, so 0 and 1 become 983040 / 65536 = 15; that is above ub, 10 * 65536,
        // so both end as 5, while 2 and 3 meet neither bound. Type 7 changes nothing here.
        const char *options;
        std::vector<uint32_t> levels;
    } rules[] = {
        {"-t 1 -lb 0 -lv 0", {0, 1, 2, 3}},               // every 8-bit value is above 0
        {"-t 1 -lb 98304 -lv 655360", {10, 10, 2, 3}},    // at or below 1.5 levels: 10
        {"-t 2 -ub 163840 -uv 65536", {0, 1, 1, 1}},      // at or above 2.5 levels: 1
        {"-t 3 -lb 98304 -lv 983040 -ub 655360 -uv 327680", {5, 5, 2, 3}},  // lower, then upper on it
        {"-t 7 -lb 98304 -lv 655360", {0, 1, 2, 3}},
    };
    int n = 0;
    for (const auto &r : rules) {
        const std::string dest = "r" + std::to_string(n++);
        ASSERT_EQ(0, run(("imconstraint -src a -dest " + dest + " " + r.options).c_str())) << r.options;
        std::vector<uint32_t> got;
        for (int x = 0; x < 4; x++)
            got.push_back(level(dest.c_str(), x, 0));
        EXPECT_EQ(r.levels, got) << r.options;
        EXPECT_EQ(8, image(dest.c_str())->depth);
    }
}

TEST_F(Toolbox, ImcropClamps)
{
    make_levels("a", 10, 3);
    const struct {
        // The corners are inclusive and are brought into the 10 by 3 image, and the second is not
        // left before the first. In the second row x2 = 2 rises to 5, which gives width 1. In the
        // last, x1 = 12 and x2 = 30 both become 9, so the first level is 10 * 2 + 9 = 29. With no
        // options, columns and rows 0 and 1 are taken.
        const char *options;
        int32_t width, height, first;
    } cases[] = {
        {"", 2, 2, 0},
        {"-x1 5 -x2 2", 1, 2, 5},
        {"-x1 5 -x2 20", 5, 2, 5},
        {"-x1 -4 -y1 1 -x2 0 -y2 9", 1, 2, 10},
        {"-x1 12 -x2 30 -y1 2", 1, 1, 29},
    };
    int n = 0;
    for (const auto &c : cases) {
        const std::string dest = "c" + std::to_string(n++);
        ASSERT_EQ(0, run(("imcrop -src a -dest " + dest + " " + c.options).c_str())) << c.options;
        const im_image *im = image(dest.c_str());
        EXPECT_EQ(c.width, im->width) << c.options;
        EXPECT_EQ(c.height, im->height) << c.options;
        EXPECT_EQ(static_cast<uint32_t>(c.first), level(dest.c_str(), 0, 0)) << c.options;
        EXPECT_EQ(IM_PACKED, im->pixel_type);
        EXPECT_EQ(8, im->depth);
    }
    ASSERT_EQ(0, run("imcreate -n e -t 2 -d 8 -w 0 -h 0"));
    // An empty image has no pixel to bring a corner to, so the crop is refused; a plain read from
    // it answers 0.
    EXPECT_EQ(ERR_BAD_PARAMETERS, run("imcrop -src e -dest x"));
    EXPECT_EQ(0u, im_get_pixel(image("e"), 0, 0));
    EXPECT_FALSE(exists("x"));
}

TEST_F(Toolbox, Imnegate)
{
    make_levels("a", 3, 1, 4);
    image("a")->time_index = 9;
    ASSERT_EQ(0, run("imnegate -src a -dest n"));
    // Negating takes level v of 4 bits to 15 - v, so 0 gives 15 and 2 gives 13.
    EXPECT_EQ(15u, level("n", 0, 0));
    EXPECT_EQ(13u, level("n", 2, 0));
    EXPECT_EQ(4, image("n")->depth);
    EXPECT_EQ(9, image("n")->time_index);
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("imnegate -src a -dest n"));
}

}  // namespace
}  // namespace ril

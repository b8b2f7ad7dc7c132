// The image command module's words: recognition and option reading.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "image/image_modules.h"
#include "kernel/namespace/frames.h"
#include "kernel/images/image.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

namespace fs = std::filesystem;

// Drives the command module's entry function directly with text lines, against a kernel namespace
// holding one 4 x 3 indexed image named img. A test passes a line to run() and checks the returned
// code, then, where the line should have had an effect, the entry, file or reply it left behind.
// The entries, the working directory and reply_ are shared by the lines of one test, so their
// order matters: an output made by one line is the input, or the name clash, of a later one.
class ImageCommands : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        // Entered before a command runs, because the tests save and load files under relative
        // names.
        dir_.enter();
        image_record *image;
        ASSERT_EQ(0, create_image_record("img", 4, 3, IMAGE_INDEXED, &image));
        ASSERT_EQ(0, create_image_palette(256, &image->palette));
        // The release function goes into the namespace with the record; the fixture itself never
        // frees the image.
        ASSERT_EQ(0, insert_struct(sys(), "img", USAGE_IMAGE, image, free_image_record));
    }
    void TearDown() override
    {
        ret_buffer_free(&reply_);
        KernelHost::TearDown();
    }

    // Tokenises the line and offers its word to the module, as the executor does.
    int run(const char *line)
    {
        const char *args;
        EXPECT_EQ(0, tokenize_line(line, &args, list_option_words, list_option_ends)) << line;
        const char *word = first_token();
        // The old reply is dropped at the start of a run, not at the end, so a test can still
        // count the values in reply_ until its next line. On the first run reply_ is still null.
        ret_buffer_free(&reply_);
        EXPECT_EQ(0, ret_buffer_init(&reply_));
        return image_commands(module_call{sys(), word, &reply_, args, nullptr, 0});
    }

    // A name with no image behind it gives -1 rather than a read through a null record.
    int kind_of(const char *name)
    {
        int usage = USAGE_IMAGE;
        void *record = nullptr;
        if (get_struct_data(sys(), name, &usage, &record) != 0)
            return -1;
        return static_cast<image_record *>(record)->kind;
    }

    ret_buffer *reply_ = nullptr;
    ScratchDir dir_;
};

TEST_F(ImageCommands, OptionReading)
{
    // The names m, f and a.gif are never created here, yet the code is -3 and not a lookup error:
    // a malformed line is refused before its inputs are looked for.
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"loadimg", -3},
        {"loadimg a.gif b c", -3},
        {"saveimg", -3},
        {"saveimg img out.gif extra", -3},
        {"cnvimg -in img -out x", -3},
        {"cnvimg -in img -gray", -3},
        {"cnvimg -out x -gray", -3},
        {"cnvimg -in img -out x -gray -bogus", -3},
        {"cnvimg -in img -gray -out", -3},    // a name at the line end is not given
        {"cnvimg -out -in -gray", -3},        // -out takes "-in" as its value
        {"matrix", -3},
        {"matrix x [1, 2; 3]", -3},
        {"print", -3},
        {"print img -matr -x", -3},
        {"savem -in m", -3},
        {"savem -out f", -3},
        {"savem -in m -out f -x", -3},
        {"loadm -in f", -3},
        {"loadm -out m", -3},
        {"loadm -in", -3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, run(c.line)) << c.line;
    // Several refused lines name x as their output, the matrix with rows of unequal length among
    // them; none may leave an entry behind.
    EXPECT_EQ(0, check_name_free(sys(), "x"));
}

TEST_F(ImageCommands, WordsRunTheirHandlers)
{
    // When two target kinds are given the last one counts: -true -gray makes a grey image, and the
    // reversed pair below makes a true-colour one, even with -in between them.
    EXPECT_EQ(0, run("cnvimg -in img -out grey -true -gray"));
    EXPECT_EQ(IMAGE_GREY, kind_of("grey"));
    EXPECT_EQ(0, run("cnvimg -out colour -gray -in img -true"));
    EXPECT_EQ(IMAGE_TRUE_COLOUR, kind_of("colour"));
    EXPECT_EQ(-326, run("cnvimg -in img -out same -indc"));

    // The suffix is added even though the name already ends in .GIF, so the file is out.GIF.gif.
    EXPECT_EQ(0, run("saveimg img out.GIF"));
    EXPECT_TRUE(fs::exists("out.GIF.gif"));
    EXPECT_EQ(0, run("loadimg out.GIF.gif copy"));
    EXPECT_EQ(IMAGE_INDEXED, kind_of("copy"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("loadimg out.GIF.gif copy"));
    // Without a file name the image's own name is used. The file img.gif must exist for the next
    // line to fail on the taken name and not on a missing file.
    EXPECT_EQ(0, run("saveimg img"));
    EXPECT_EQ(ERR_ENTRY_EXISTS, run("loadimg img.gif")) << "named img after the file";
    EXPECT_EQ(ERR_NOT_FOUND, run("loadimg missing.gif"));

    EXPECT_EQ(0, run("matrix m [1, 2; 3, 4]"));
    EXPECT_EQ(0, run("print m -matr -f"));
    EXPECT_EQ(4, ret_buffer_count(reply_));
    // Writes the four values out and reads them back under another name; the options may come in
    // either order.
    EXPECT_EQ(0, run("savem -out m.txt -in m"));
    EXPECT_EQ(0, run("loadm -in m.txt -out m2"));
    EXPECT_EQ(0, run("print m2"));
    EXPECT_EQ(4, ret_buffer_count(reply_));
    EXPECT_EQ(-1, run("loadm -in missing.txt -out m3"));
}

// Every word checks its options first; once they pass, its handler runs and
// misses its input.
TEST_F(ImageCommands, WordsOfLaterWorkCheckTheirOptionsFirst)
{
    // None of the inputs exist, so a lookup code shows that the options passed and a -3 that they
    // did not. How a number is read depends on the option: -nulls refuses 1x while -len takes 3x,
    // and -dx takes -1 while -width refuses it.
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"fft -d a -dout b -spec -angle -inv", ERR_ENTRY_NOT_FOUND},
        {"fft -d a", -3},
        {"fft -d a -dout b -x", -3},
        {"fft2 -in a -out b -nulls 1x", -3},
        {"fft2 -in a -out b -nulls 258 -width 3 -height 4 -re -im -angle -spec -all -inv", ERR_FRAME_NOT_FOUND},
        {"visualfft -in a -out b -width 0 -height 0", ERR_FRAME_NOT_FOUND},
        {"visualfft -in a -out b -height 0", -3},
        {"visualfft -in a -out b -width -1 -height 0", -3},
        {"visualfft -in a -out b -width 3 -height 4 -nulls 2 -shift -scale", ERR_FRAME_NOT_FOUND},
        {"conv -in1 a -in2 b -out c", ERR_FRAME_NOT_FOUND},
        {"conv -in1 a -out c", -3},
        {"convmatrix -in a -out b -sign", ERR_NOT_FOUND},
        {"visualcom -in a -out b -scale", ERR_NOT_FOUND},
        {"comatrix -in a -out b -dx -1 -dy 2 -sign", ERR_NOT_FOUND},
        {"comatrix -in a -out b -dx", -3},
        {"freqstat -in a -out b -both", ERR_NOT_FOUND},
        {"calcfuzzy -f a -fout b -fuz c", ERR_NOT_FOUND},
        {"calcfuzzy -f a -fout b", -3},
        {"stripfirst -f a", ERR_NOT_FOUND},
        {"stripfirst -f a b", -3},
        {"splitvec -in a -out b -len 3x", ERR_NOT_FOUND},  // read from the front
        {"splitvec -in a -out b -len", -3},
        {"feature -fz a -out b -in c", ERR_NOT_FOUND},
        {"freqvec -out a -in b -meth 1", ERR_NOT_FOUND},
        {"freqvec -out a -in b -meth -", -3},
        {"freqvec -out a -in b -meth -x", -3},
        {"freqvec -out a -in b -meth 2.5", -3},
        {"freqvec -out a -in b -meth 99999999999", -3},
        {"balance -in a -out b", ERR_NOT_FOUND},
        {"freqvar -in a -out b", ERR_NOT_FOUND},
        {"shiftspec -in a -out b", ERR_NOT_FOUND},
        {"thresval -in a -out b", ERR_NOT_FOUND},
        {"grayhst -out b", -3},
        {"energy -in a -out b", ERR_NOT_FOUND},
        {"entropy -in a -out b", ERR_NOT_FOUND},
        {"mmax -in a -out b", ERR_NOT_FOUND},
        {"contrast -in a -out b -lambda 2 -kappa 3", ERR_NOT_FOUND},
        {"idm -in a -out b -kappa", -3},
        {"correlation -in a -out b -lambda 07", ERR_NOT_FOUND},
        {"textures -anything at all", -3},
        {"textures", ERR_REPORTED},  // its first line loads a missing file
        {"pixeldata -in a -dout b", ERR_NOT_FOUND},
        {"pixeldata -gray 200 -dout b", -3},
        {"mosaic -out m -c c -f f -l 1 -w 128 -h 128 -frame 0 -corner", ERR_NOT_FOUND},
        {"mosaic -out m -c c -f f -h -1", -3},
        {"mosaic -out m -c c -f f -l -1", -3},
        {"mosaic -out m -c c -f f -w -2", -3},  // sizes below 0
        {"mosaic -out m -c c -f f -frame -3", -3},
        {"visualfft -in a -out b -width 3 -height -7", -3},
        {"mosaic -out m -c c", -3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, run(c.line)) << c.line;
}

// Words match whole and in their exact case: Print is not print, and fft3 is neither fft nor fft2.
// The cursor must still be on the first token afterwards, or the next module offered the line
// would read the wrong word.
TEST_F(ImageCommands, OtherWordsAreLeftToTheChain)
{
    for (const char *line : {"ls -l", "LOADIMG a.gif", "Print m", "FFT -d a -dout b", "fft3 -in a -out b"}) {
        EXPECT_EQ(ERR_UNKNOWN_COMMAND, run(line)) << line;
        EXPECT_STREQ(token_list()->text, current_token()) << "the cursor stays on the word";
    }
}

}  // namespace
}  // namespace ril

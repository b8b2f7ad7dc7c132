// A FIFO that nobody writes to (or reads from) is no file to load or to log
// into: every word that reads a file, and the command log, refuses it at
// once with the detail line "not a regular file", in whatever module the
// word lies, instead of waiting in open() for the other end. save and
// savem write only regular files: a FIFO or a device is refused the same
// way, before anything is written.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "testing/idle_fifo.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

class FileKinds : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        dir_.enter();
    }

    ScratchDir dir_;
};

TEST_F(FileKinds, WordsRefuseAFifoAtOnce)
{
    idle_fifo fifo(dir_.file("fifo"));
    const struct {
        const char *line;
        const char *detail;
    } cases[] = {
        {"load fifo -n d", "  Cannot read fifo: not a regular file"},
        {"loadm -in fifo -out m", "  Cannot read fifo: not a regular file"},
        {"loadimg fifo pic", "  Cannot read fifo: not a regular file"},
        {"loadtext fifo -dout w -astxt 0 -sep 9", "  Cannot read fifo: not a regular file"},
        {"cmdlog -o fifo", "  Cannot write fifo: not a regular file"},
    };
    for (const auto &c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const line_run r = run(c.line);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(2)) << c.line;
        EXPECT_EQ(ERR_REPORTED, r.result) << c.line;
        ASSERT_FALSE(r.printed.empty()) << c.line;
        EXPECT_EQ(c.detail, r.printed.back()) << c.line;
    }
    EXPECT_EQ(0, fifo.woken());
}

TEST_F(FileKinds, SaveAndSavemRefuseAFifoOrADeviceAtOnce)
{
    idle_fifo fifo(dir_.file("fifo"));
    for (const char *line : {"setdata -f d.x -len 4 -t float -vals 0=1 1=2 2=3 3=4;",
                             "setdata -f d.y -len 4 -t float -vals 0=4 1=3 2=2 3=1;", "clseq -f d.x -cout cl",
                             "srand 1", "somtr -d d -l 1 -sout map", "matrix m [1, 2; 3, 4]"})
        ASSERT_EQ(0, run(line).result) << line << "\n" << printed_text();
    for (const char *target : {"fifo", "/dev/null"}) {
        const std::string refusal = std::string("  Cannot write ") + target + ": not a regular file";
        for (const char *word : {"save d -o", "save d -t tab -o", "save cl -o", "save map -o", "savem -in m -out"}) {
            const std::string line = std::string(word) + " " + target;
            const auto start = std::chrono::steady_clock::now();
            const line_run r = run(line);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << line;
            EXPECT_EQ(ERR_REPORTED, r.result) << line;
            ASSERT_FALSE(r.printed.empty()) << line;
            EXPECT_EQ(refusal, r.printed.back()) << line;
        }
    }
    // A regular file is still made, and replaced when it is there.
    ASSERT_EQ(0, run("save d -o d.txt").result) << printed_text();
    ASSERT_EQ(0, run("savem -in m -out d.txt").result) << printed_text();
    EXPECT_EQ(0, run("loadm -in d.txt -out again").result) << printed_text();
}

}  // namespace
}  // namespace ril

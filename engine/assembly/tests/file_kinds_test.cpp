// A FIFO that nobody writes to (or reads from) is no file to load or to log
// into: every word that reads a file, and the command log, refuses it at
// once with the detail line "not a regular file", in whatever module the
// word lies, instead of waiting in open() for the other end.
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

}  // namespace
}  // namespace ril

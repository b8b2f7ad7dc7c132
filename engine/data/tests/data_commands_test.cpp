#include <gtest/gtest.h>

#include "data/tests/data_host.h"

namespace ril {
namespace {

class DataCommands : public DataHost {};

TEST_F(DataCommands, OtherWordsGoOnDownTheChain)
{
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("CLMIN -d d -c c -dout o"));
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, run("ls -d"));
}

TEST_F(DataCommands, WordsStillToComeCheckTheirOptionsFirst)
{
    struct pending_case {
        const char *line;
        int code;
    };
    const pending_case cases[] = {
        {"equ -d a -dout m", ERR_NOT_IMPLEMENTED},
        {"fldmin -d a", ERR_BAD_PARAMETERS},
        {"cldist -d d -c c -dout o", ERR_NOT_IMPLEMENTED},
        {"msd -d d -dout o -md -9999", ERR_NOT_IMPLEMENTED},
        {"norm -d d -dout o", ERR_NOT_IMPLEMENTED},
        {"expr -fout f", ERR_BAD_PARAMETERS},
        {"gen -N 0 1 -dout g -dim 2", ERR_NOT_IMPLEMENTED},
        {"noise -d d -dout o", ERR_BAD_PARAMETERS},
        {"prepro -anything at all", ERR_NOT_IMPLEMENTED},
    };
    for (const pending_case &c : cases)
        EXPECT_EQ(c.code, run(c.line)) << c.line;
    EXPECT_TRUE(printed().empty());
}

}  // namespace
}  // namespace ril

/*
 * Runs command lines against the data commands: an unknown word, which the capitalised CLMIN also
 * is, answers ERR_UNKNOWN_COMMAND, and bad options answer ERR_BAD_PARAMETERS.
 */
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

TEST_F(DataCommands, OptionsAreCheckedBeforeAWordRuns)
{
    const char *lines[] = {
        "fldmin -d a",
        "expr -fout f",
        "gen -N 0 1 -dim 2",
        "noise -d d -dout o",
        "prepro -anything at all",
        "msd -d d",
    };
    for (const char *line : lines)
        EXPECT_EQ(ERR_BAD_PARAMETERS, run(line)) << line;
    // The refusal is told by the return code alone, without a message.
    EXPECT_TRUE(printed().empty());
}

}  // namespace
}  // namespace ril

#include <gtest/gtest.h>

#include <string>

#include "kernel/interpreter/command_modules.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class CommandChain : public KernelHost {};

// A word that two modules know goes to the earlier slot: a macro named like
// a name-space word never runs, since the script slot comes last.
TEST_F(CommandChain, AWordGoesToTheEarlierSlot)
{
    ASSERT_EQ(0, put_string_field(host(), "/macros/mkdir", {"0", "echo macro ran"}));
    ASSERT_EQ(0, run("mkdir d").result);
    EXPECT_TRUE(exists("d"));
    EXPECT_EQ(std::string::npos, printed_text().find("macro ran"));
    // A macro of a name no module knows does run.
    ASSERT_EQ(0, put_string_field(host(), "/macros/own_word", {"0", "echo macro ran"}));
    ASSERT_EQ(0, run("own_word").result);
    EXPECT_NE(std::string::npos, printed_text().find("macro ran"));
}

// A word no module knows reaches the script slot, which finds no macro or
// command file of that name.
TEST_F(CommandChain, AnUnknownWordReachesTheScriptSlot)
{
    EXPECT_EQ(ERR_REPORTED, run("no_such_word_anywhere").result);
    EXPECT_NE(std::string::npos, printed_text().find("No such command or script file"));
}

}  // namespace
}  // namespace ril

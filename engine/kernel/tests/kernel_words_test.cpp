// The kernel's own command words as their modules read them: the grammar
// edges the golden command files do not reach (mode words that decide how
// many words follow, words read past, values missing at the line's end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/messages.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/frames.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

using module_entry = int (*)(const module_call &);

class KernelWords : public KernelHost {
protected:
    // The module's own answer to a line (the executor would report it).
    int module(module_entry entry, const char *line)
    {
        const char *args = nullptr;
        EXPECT_EQ(0, tokenize_line(line, &args, list_option_words, list_option_ends));
        ret_buffer *reply = nullptr;
        EXPECT_EQ(0, ret_buffer_init(&reply));
        int rc = entry(module_call{sys(), first_token(), &reply, args, nullptr, 0});
        ret_buffer_free(&reply);
        return rc;
    }
};

TEST_F(KernelWords, AModeWordSetsHowManyWordsFollow)
{
    ASSERT_EQ(0, create_data_frame(host(), "f"));
    ASSERT_EQ(0, put_int_field(host(), "f.a", {1}));
    const struct {
        const char *line;
        int rc;
    } cases[] = {
        {"rm", ERR_BAD_PARAMETERS},
        {"rm -r", ERR_BAD_PARAMETERS},
        {"rm -r a b", ERR_BAD_PARAMETERS},
        {"rm -ref", ERR_BAD_PARAMETERS},
        {"rm -fr f", ERR_BAD_PARAMETERS},
        {"rm -fr f a b", ERR_BAD_PARAMETERS},
        {"rm a b", ERR_BAD_PARAMETERS},
        {"copy -f f.a", ERR_BAD_PARAMETERS},
        {"copy f g h", ERR_BAD_PARAMETERS},
        {"copy -f f.a g h", ERR_BAD_PARAMETERS},
        {"select s", ERR_BAD_PARAMETERS},
        {"select s -q f", ERR_BAD_PARAMETERS},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, module(namespace_commands, c.line)) << c.line;
    EXPECT_NE(nullptr, find("f.a"));  // none of them touched the name space

    // A word after the mode word is a name, whatever it looks like.
    EXPECT_EQ(0, module(namespace_commands, "copy -f f.a -r"));
    EXPECT_NE(nullptr, find("-r"));
    EXPECT_EQ(0, module(namespace_commands, "rm -r -r"));
    EXPECT_EQ(nullptr, find("-r"));
    EXPECT_EQ(0, module(namespace_commands, "rm -fr f a"));
    EXPECT_EQ(nullptr, find("f.a"));
}

// A word after the deciding one is refused and changes nothing; echo alone
// takes the rest of its line as its text.
TEST_F(KernelWords, WordsAfterTheDecidingOneAreRefused)
{
    EXPECT_EQ(0, module(control_commands, "stop -off"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, module(control_commands, "stop -on anything"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, module(control_commands, "stop -off -on"));
    EXPECT_EQ(0, stop_on_error);
    EXPECT_EQ(ERR_BAD_PARAMETERS, module(control_commands, "stop anything -on"));

    clear_printed();
    EXPECT_EQ(0, module(control_commands, "echo  words \"as typed\" -off"));
    EXPECT_EQ(1, echo_flag);
    EXPECT_EQ(std::vector<std::string>{" words \"as typed\" -off"}, printed());

    EXPECT_EQ(ERR_BAD_PARAMETERS, module(executor_commands, "cmdlog -off and more"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, module(executor_commands, "cmdlog -off -on"));
    EXPECT_EQ(ERR_BAD_PARAMETERS, module(executor_commands, "cmdlog more -off"));
}

TEST_F(KernelWords, CountedWordsRefuseOneMore)
{
    const struct {
        module_entry entry;
        const char *line;
    } cases[] = {
        {namespace_commands, "md"},
        {namespace_commands, "md a b"},
        {namespace_commands, "ren a"},
        {namespace_commands, "ren a b c"},
        {namespace_commands, "getdata a b"},
        {namespace_commands, "viewdata"},
        {control_commands, "srand 1 2"},
        {control_commands, "cwd . ."},
        {control_commands, "randomize now"},
        {file_commands, "load"},
        {file_commands, "save"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ERR_BAD_PARAMETERS, module(c.entry, c.line)) << c.line;
}

TEST_F(KernelWords, AValueMissingAtTheLineEndLeavesTheEarlierOne)
{
    ScratchDir dir;
    dir.enter();
    ASSERT_EQ(0, create_data_frame(host(), "d"));
    ASSERT_EQ(0, put_int_field(host(), "d.a", {1, 2}));
    ASSERT_EQ(0, module(file_commands, "save d -o kept.dat -t tab -decimals"));
    ASSERT_EQ(0, module(file_commands, "load kept.dat -n back -noheader -n"));
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    // -noheader read the names line as a record: three records of one field.
    ASSERT_EQ(0, get_entry_data(host(), "back.var1", &type, &usage, &count, &data));
    EXPECT_EQ(3, count);
}

}  // namespace
}  // namespace ril

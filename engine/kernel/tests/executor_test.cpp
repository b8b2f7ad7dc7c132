#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/executor/command_files.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/profile.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

using lines = std::vector<std::string>;

class Executor : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        dir_.enter();
        store_include_path("./");
    }

    ScratchDir dir_;
};

TEST_F(Executor, WithoutSysTheCodeGoesIntoTheReply)
{
    name_entry *bare = nullptr;
    ASSERT_EQ(0, create_root(&bare));
    ret_buffer *reply = nullptr;
    EXPECT_EQ(ERR_NOT_FOUND, execute_command(&bare, "echo x", &reply, nullptr, 0, 1));
    std::vector<char> text(256);
    ASSERT_EQ(0, format_ret_buffer(reply, text.data(), 256, 0));
    EXPECT_STREQ("-104\r\nAn entry with specified name, type or usage cannot be found\r\n", text.data());
    EXPECT_TRUE(printed().empty());
    ret_buffer_free(&reply);
    EXPECT_EQ(ERR_NOT_FOUND, run_command(&bare, "echo x", nullptr, nullptr, 0, 1));
    delete_root(&bare);
}

TEST_F(Executor, ReplyReplacesAnEarlierOne)
{
    ret_buffer *reply = nullptr;
    ASSERT_EQ(0, ret_buffer_init(&reply));
    ASSERT_EQ(0, ret_buffer_put_string(&reply, "old"));
    // The earlier block is freed (the leak check sees it), a new one handed back.
    EXPECT_EQ(ERR_REPORTED, execute_command(host(), "help", &reply, nullptr, 0, 1));
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ(1, ret_buffer_count(reply));  // "Cannot find help file: ..."
    ret_buffer_free(&reply);

    // A line without tokens answers 0 with the empty reply.
    EXPECT_EQ(0, execute_command(host(), "  # nothing", &reply, nullptr, 0, 1));
    EXPECT_EQ(ret_buffer_header_size, ret_buffer_size(reply));
    ret_buffer_free(&reply);
}

TEST_F(Executor, EchoOfTheLine)
{
    EXPECT_EQ(lines({"RIL> echo a", "a"}), run("echo a").printed);
    EXPECT_EQ(lines({"a"}), run("@echo a").printed);
    EXPECT_EQ(lines({"a"}), run("echo a", 0).printed);
    // The line ends at its first CR or LF.
    EXPECT_EQ(lines({"RIL> echo a", "a"}), run("echo a\rrunc b\nc").printed);
    EXPECT_EQ(lines({"RIL> echo a", "a"}), run("echo a\ncmdlog -x").printed);
    EXPECT_TRUE(run("@").printed.empty());
    EXPECT_EQ(0, run("# only a comment").result);
}

// A line runs whole however many words it holds: 4001 words in 8006
// characters, and 4095 in the 8192 a line may have.
TEST_F(Executor, LinesOfManyWordsRunWhole)
{
    for (int words : {4001, 4094}) {
        std::string text = "w";
        for (int i = 1; i < words; i++)
            text += " w";
        const std::string line = "echo " + text;
        const line_run r = run(line);
        EXPECT_EQ(0, r.result) << words;
        EXPECT_EQ(lines({"RIL> " + line, text}), r.printed) << words;
    }
}

TEST_F(Executor, FailingLinesAreEchoedWhenEchoIsOff)
{
    echo_flag = 0;
    EXPECT_EQ(ERR_REPORTED, run_command(host(), "@nosuch", nullptr, nullptr, 0, 1));
    EXPECT_EQ(lines({"RIL> @nosuch", " Returned error -320: No such command or script file",
                     "  No command word, macro or command file named nosuch"}),
              printed());
    EXPECT_EQ(1, echo_flag);  // an error turns echo on for good

    clear_printed();
    // A failing substitution echoes the line as it was, even one with "@";
    // a failing tokenising echoes it substituted.
    EXPECT_EQ(lines({"RIL> @echo $9", " Returned error -3: Invalid parameter(s) for command"}),
              run("@echo $9").printed);
    EXPECT_EQ(lines({"RIL> echo \"0", " Returned error -3: Invalid parameter(s) for command",
                     "  A double quote is not closed: \"0"}),
              run("echo \"$?").printed);
    echo_flag = 0;
    EXPECT_EQ(lines({"RIL> echo $9", " Returned error -3: Invalid parameter(s) for command"}),
              [&] {
                  clear_printed();
                  run_command(host(), "echo $9", nullptr, nullptr, 0, 1);
                  return printed();
              }());
}

TEST_F(Executor, ScratchListIsFreedAfterEveryLine)
{
    ASSERT_NE(nullptr, scratch_alloc(&command_scratch, nullptr, 16));
    EXPECT_EQ(0, run("echo x").result);
    EXPECT_EQ(0u, scratch_count(&command_scratch));
    ASSERT_NE(nullptr, scratch_alloc(&command_scratch, nullptr, 16));
    EXPECT_EQ(ERR_REPORTED, run("nosuch").result);
    EXPECT_EQ(0u, scratch_count(&command_scratch));
}

TEST_F(Executor, CommandsRunInTheCurrentDirectory)
{
    ASSERT_EQ(0, make_directory(host(), "d"));
    sys_record *record = find_sys_record(root_entry());
    ASSERT_NE(nullptr, record);
    name_entry *d = nullptr;
    ASSERT_EQ(0, find_entry(host(), "d", &d));
    record->current = static_cast<name_entry *>(d->data);
    EXPECT_EQ(0, run("opsys -fout here").result);
    EXPECT_EQ(0, find_entry(host(), "/d/here", &d));
    EXPECT_EQ(lines({"RIL> echo Linux", "Linux"}), run("echo ${here}").printed);
}

// A command file that runs itself: the 257th level fails, the error is
// reported once and every level above adds its line to the trace.
TEST_F(Executor, NestingStopsAfter256Levels)
{
    dir_.write("self.cmd", "runcmd self.cmd\n");
    line_run r = run("@runcmd self.cmd");
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(0, command_nesting_depth());
    auto count = [&](const std::string &text) {
        return std::count(r.printed.begin(), r.printed.end(), text);
    };
    EXPECT_EQ(1, count(" Command nesting deeper than 256 levels"));
    EXPECT_EQ(1, count(" Returned error -1: General error for different purposes (not documented)"));
    EXPECT_EQ(255, count(" Called from: runcmd self.cmd"));
    EXPECT_EQ(1, count(" Called from: @runcmd self.cmd"));
    EXPECT_EQ(" Called from: @runcmd self.cmd", r.printed.back());
}

TEST_F(Executor, MacrosCallingEachOtherStopToo)
{
    dir_.write("ping.cmd", "echo -off\npong.cmd\n");
    dir_.write("pong.cmd", "ping.cmd\n");
    line_run r = run("ping.cmd");
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(1, std::count(r.printed.begin(), r.printed.end(), " Command nesting deeper than 256 levels"));
    // Echo was off in the files: of the nested lines only the failing one
    // (level 257) is echoed, just before the report.
    auto at = std::find(r.printed.begin(), r.printed.end(), " Command nesting deeper than 256 levels");
    ASSERT_NE(r.printed.begin(), at);
    EXPECT_EQ("RIL> ping.cmd", *(at - 1));
    EXPECT_EQ(2, std::count(r.printed.begin(), r.printed.end(), "RIL> ping.cmd"));
    EXPECT_EQ(0, std::count(r.printed.begin(), r.printed.end(), "RIL> pong.cmd"));
}

TEST_F(Executor, OwnWordsRefuseBadOptions)
{
    EXPECT_EQ(ERR_REPORTED, run("runcmd").result);
    EXPECT_EQ(ERR_REPORTED, run("cmdlog").result);
    EXPECT_EQ(ERR_REPORTED, run("cmdlog -on").result);
    EXPECT_EQ(ERR_REPORTED, run("cmdlog -o " + std::string(5000, 'n')).result);
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, executor_commands(module_call{sys(), "other", nullptr, "", nullptr, 0}));
}

TEST_F(Executor, CommandLogTeesMessages)
{
    print_function = capture_print;
    EXPECT_EQ(0, run("cmdlog -o log.txt").result);
    EXPECT_EQ(cmdlog_print, print_function);
    EXPECT_EQ(0, run("cmdlog -o log2.txt").result);  // only the file changes
    EXPECT_EQ(capture_print, saved_print_function);
    EXPECT_EQ(0, run("cmdlog -off").result);
    EXPECT_EQ(capture_print, print_function);
    EXPECT_EQ(0, cmdlog_active);
    // A second -off changes nothing.
    print_function = nullptr;
    EXPECT_EQ(0, run("cmdlog -off").result);
    EXPECT_EQ(nullptr, print_function);
}

// A help file far longer than any help file (a huge file, a device in its
// place) is read no further than help needs, with a warning.
TEST_F(Executor, HelpReadsNoFurtherThanAHelpFileReaches)
{
    const std::string help = dir_.write("home/help.txt", "#topic:\nThe general section\n#end\n");
    ASSERT_EQ(0, truncate(help.c_str(), off_t{64} << 20));
    ASSERT_EQ(0, mkdir(dir_.file("zero").c_str(), 0700));
    ASSERT_EQ(0, symlink("/dev/zero", dir_.file("zero/help.txt").c_str()));
    set_home_directory((dir_.path() + "/home/").c_str());
    line_run r = run("@help");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(lines({"Warning: the help file " + help + " is longer than 4 MB; only its first 4 MB are read"}),
              r.printed);
    EXPECT_EQ(lines({"The general section"}), r.reply);
    set_home_directory((dir_.path() + "/zero/").c_str());
    r = run("@help");
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(lines({"Cannot find help file: " + dir_.path() + "/zero/help.txt"}), r.reply);
    EXPECT_EQ("  Cannot read " + dir_.path() + "/zero/help.txt: not a regular file", r.printed.back());
}

// A profile refused or cut when it was read is told before the next line.
TEST_F(Executor, AProfileWarningComesWithTheNextLine)
{
    const char *old = std::getenv("RIL_PROFILE");
    const std::string saved = old ? old : "";
    setenv("RIL_PROFILE", "/dev/zero", 1);
    take_profile_warning();
    EXPECT_EQ("./", profile_string("RIL", "RILHOME", "./"));
    EXPECT_EQ(lines({"Warning: the profile /dev/zero is not a regular file; its settings are not read", "RIL> echo x",
                     "x"}),
              run("echo x").printed);
    EXPECT_EQ(lines({"RIL> echo y", "y"}), run("echo y").printed);
    if (old)
        setenv("RIL_PROFILE", saved.c_str(), 1);
    else
        unsetenv("RIL_PROFILE");
}

TEST_F(Executor, ResetPutsTheInterpreterBack)
{
    stop_on_error = 0;
    set_home_directory("/somewhere/");
    store_include_path("/x;/y");
    run("echo a b c");
    reset_interpreter_state();
    EXPECT_EQ(1, stop_on_error);
    EXPECT_STREQ("./", home_directory());
    EXPECT_STREQ("", include_path());
    EXPECT_EQ(0, command_nesting_depth());
}

}  // namespace
}  // namespace ril

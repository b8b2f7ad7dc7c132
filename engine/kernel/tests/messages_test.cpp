/*
 * Follows messages from the msg_ calls through print_function to the console capture and, when
 * command logging is on, to a log file as well. The tests cover the echo flag, line end
 * replacement, cutting of long texts, number formatting and the reset of the shared print state.
 * That state is global, so the fixture's setup and teardown wrap each Messages test.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "kernel/interpreter/error_table.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

class Messages : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        // The process id keeps test runs going on at the same time from sharing one log file.
        log_path = ::testing::TempDir() + "ril_cmdlog_" + std::to_string(getpid()) + ".txt";
        std::remove(log_path.c_str());
    }
    void TearDown() override
    {
        std::remove(log_path.c_str());
        KernelHost::TearDown();
    }
    // Turns logging on by hand. The current writer has to be saved before cmdlog_print replaces
    // it, or the console output expected beside the log would have no function to go to.
    void start_log(const std::string &file)
    {
        bounded_copy(cmdlog_file_name, file.c_str(), cmdlog_file_name_size - 1);
        saved_print_function = print_function;
        print_function = cmdlog_print;
        cmdlog_active = 1;
    }
    std::string log_text()
    {
        std::ifstream in(log_path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string log_path;
};

TEST_F(Messages, PrintFollowsTheEchoFlag)
{
    EXPECT_EQ(0, msg_print("one"));
    echo_flag = 0;
    EXPECT_EQ(0, msg_print("two"));
    echo_flag = 1;
    print_function = nullptr;  // a host may set none: nothing is printed
    EXPECT_EQ(0, msg_print("three"));
    EXPECT_EQ(std::vector<std::string>{"one"}, printed());
}

TEST_F(Messages, LineEndsBecomeBlanks)
{
    // The short forms turn only the line feed into a blank and keep the carriage return;
    // msg_printf_long turns both into blanks, so "d\r\ne" gets two.
    msg_printf("a\r\nb%d\n", 5);
    msg_fprintf(stderr, "c\r\n");
    msg_printf_long("d\r\ne");
    EXPECT_EQ((std::vector<std::string>{"a\r b5 ", "c\r ", "d  e"}), printed());
}

TEST_F(Messages, LongTextsAreCut)
{
    std::string text(5000, 'x');
    msg_printf("%s", text.c_str());
    msg_printf_long("%s", text.c_str());
    ASSERT_EQ(2u, printed().size());
    // The limits differ by form: 999 characters for msg_printf and 4095 for msg_printf_long.
    EXPECT_EQ(999u, printed()[0].size());
    EXPECT_EQ(4095u, printed()[1].size());
}

TEST_F(Messages, NumbersPrintInTheCLocale)
{
    locale_t comma = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    if (comma == static_cast<locale_t>(0))
        GTEST_SKIP() << "no decimal-comma locale installed";
    // uselocale changes the calling thread only. The previous locale must be back in place before
    // freelocale, as a locale still in use must not be freed.
    locale_t previous = uselocale(comma);
    msg_printf("%.2f", 1.5);
    msg_printf_long("%.1f", 2.5);
    uselocale(previous);
    freelocale(comma);
    EXPECT_EQ((std::vector<std::string>{"1.50", "2.5"}), printed());
}

TEST_F(Messages, CommandLogTeesEveryMessage)
{
    start_log(log_path);
    msg_print("first");
    msg_print("second\n");
    echo_flag = 0;
    msg_print("hidden");
    // The log gets a line end only where the message lacks one, so "second\n" is not followed by
    // an empty line. "hidden" is logged although the echo flag keeps it off the console.
    EXPECT_EQ("first\nsecond\nhidden\n", log_text());
    EXPECT_EQ((std::vector<std::string>{"first", "second\n"}), printed());
}

// A log file that goes away (its folder removed) loses the log's lines,
// never the console's.
TEST_F(Messages, CommandLogThatCannotOpenStillPrints)
{
    start_log("/nonexistent-dir/for/sure/log.txt");
    // The result reports the log failure, yet the text has already reached the console.
    EXPECT_EQ(-306, msg_print("kept"));
    EXPECT_EQ(std::vector<std::string>{"kept"}, printed());
    clear_printed();
    // With logging off, cmdlog_print returns 0 and passes nothing on, even though it is still
    // installed.
    cmdlog_active = 0;
    EXPECT_EQ(0, cmdlog_print("inactive"));
    EXPECT_TRUE(printed().empty());
}

TEST(PrintState, ResetRestoresTheStartValues)
{
    // Each variable first gets a value other than its start value, so that a reset which skips one
    // shows up below.
    print_function = cmdlog_print;
    saved_print_function = KernelHost::capture_print;
    echo_flag = 0;
    cmdlog_active = 1;
    bounded_copy(cmdlog_file_name, "x.log", 10);
    reset_kernel_state();
    EXPECT_NE(cmdlog_print, print_function);  // back to the engine's own writer
    EXPECT_EQ(nullptr, saved_print_function);
    EXPECT_EQ(1, echo_flag);
    EXPECT_EQ(0, cmdlog_active);
    EXPECT_STREQ("", cmdlog_file_name);
}

}  // namespace
}  // namespace ril

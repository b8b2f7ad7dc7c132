/*
 * Drives the exported RIL_ calls as a host would: running commands, printing messages, reading
 * replies, setting paths, and creating and deleting a root. Most tests use the root that
 * KernelHost provides, while the life-cycle and calling-order tests make their own. A reply
 * travels as a ret_buffer pointer: a command fills it, RIL_print_buffer_to_string copies it out
 * and leaves it in place, and RIL_print_ret_buffer hands its values to a callback, frees it and
 * nulls the pointer. The callbacks record into one list shared by the file, which is emptied
 * before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/executor/command_files.h"
#include "kernel/executor/executor.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/interpreter/ret_buffer.h"
#include "ril.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Global because the print callbacks receive just a text, with no argument through which a test
// could pass its own list.
std::vector<std::string> reply_values;

void collect_value(const char *text)
{
    // A null is recorded as "(null)", which differs from the "NULL" the engine hands out for a
    // null string, so a raw null reaching the callback would show.
    reply_values.emplace_back(text ? text : "(null)");
}

class CommandExports : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        reply_values.clear();
    }

    // An int 5 and the string "ab": 21 bytes.
    static ret_buffer *small_reply()
    {
        ret_buffer *reply = nullptr;
        EXPECT_EQ(0, ret_buffer_init(&reply));
        EXPECT_EQ(0, ret_buffer_put_int(&reply, 5));
        EXPECT_EQ(0, ret_buffer_put_string(&reply, "ab"));
        return reply;
    }
};

// With echo off, RIL_run_command prints nothing and leaves the flag at 0. RIL_execute_command has
// it on before the line is echoed, so the same command appears after the prompt.
TEST_F(CommandExports, ExecuteTurnsEchoOnAndRunLeavesIt)
{
    echo_flag = 0;
    EXPECT_EQ(0, RIL_run_command(host(), "stop -on", nullptr, nullptr, 0, 1));
    EXPECT_EQ(0, echo_flag);
    EXPECT_TRUE(printed().empty());

    EXPECT_EQ(0, RIL_execute_command(host(), "stop -on", nullptr, nullptr, 0, 1));
    EXPECT_EQ(1, echo_flag);
    EXPECT_EQ(std::vector<std::string>{"RIL> stop -on"}, printed());

    // The echo-line flag suppresses only the echo of this line.
    clear_printed();
    EXPECT_EQ(0, RIL_execute_command(host(), "echo hi", nullptr, nullptr, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"hi"}, printed());
    // The flag reads 1 after the call even though the line itself was echo -off.
    EXPECT_EQ(0, RIL_execute_command(host(), "echo -off", nullptr, nullptr, 0, 1));
    EXPECT_EQ(1, echo_flag);
}

// A host's own line goes where the engine's messages go: to the host
// while echo is on, and into the log of cmdlog -o whatever the echo.
TEST_F(CommandExports, PrintMessageGoesWhereTheEnginesMessagesGo)
{
    EXPECT_EQ(ERR_BAD_PARAMETERS, RIL_print_message(nullptr));
    EXPECT_EQ(0, RIL_print_message(" In job.cmd, line 2: nosuch"));
    EXPECT_EQ(std::vector<std::string>{" In job.cmd, line 2: nosuch"}, printed());

    ScratchDir dir;
    const std::string log = dir.file("session.log");
    // The leading @ keeps the cmdlog lines from being echoed; the log compared below must hold
    // nothing but the two messages.
    ASSERT_EQ(0, RIL_execute_command(host(), ("@cmdlog -o " + log).c_str(), nullptr, nullptr, 0, 1));
    clear_printed();
    EXPECT_EQ(0, RIL_print_message("echoed"));
    echo_flag = 0;
    EXPECT_EQ(0, RIL_print_message("not echoed"));
    echo_flag = 1;
    EXPECT_EQ(std::vector<std::string>{"echoed"}, printed());
    ASSERT_EQ(0, RIL_execute_command(host(), "@cmdlog -off", nullptr, nullptr, 0, 1));
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ("echoed\nnot echoed\n", text.str());
}

TEST_F(CommandExports, RepliesAreHandedOverOrFreed)
{
    // A failing help leaves a string in the reply; without a reply pointer
    // the engine frees it (the leak check sees any other outcome).
    set_home_directory("/nonexistent/");
    EXPECT_EQ(ERR_REPORTED, RIL_execute_command(host(), "help", nullptr, nullptr, 0, 1));

    ret_buffer *reply = small_reply();  // an earlier reply is freed by the next command
    // The reply goes in holding 5 and "ab". Finding just the help message in reply_values
    // afterwards shows that the old values were dropped, not appended to.
    EXPECT_EQ(ERR_REPORTED, RIL_execute_command(host(), "help", &reply, nullptr, 0, 1));
    ASSERT_NE(nullptr, reply);
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, collect_value));
    EXPECT_EQ(nullptr, reply);
    EXPECT_EQ(std::vector<std::string>{"Cannot find help file: /nonexistent/help.txt"}, reply_values);
}

TEST_F(CommandExports, PrintRetBufferHandsOutEveryValueThenFrees)
{
    ret_buffer *reply = nullptr;
    ASSERT_EQ(0, ret_buffer_init(&reply));
    const int32_t ints[] = {1, -2};
    const char *texts[] = {"x", nullptr};
    ASSERT_EQ(0, ret_buffer_put_int(&reply, 5));
    ASSERT_EQ(0, ret_buffer_put_float(&reply, 1.5f));
    ASSERT_EQ(0, ret_buffer_put_string(&reply, "ab"));
    ASSERT_EQ(0, ret_buffer_put_ints(&reply, ints, 2));
    ASSERT_EQ(0, ret_buffer_put_strings(&reply, texts, 2));
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, collect_value));
    EXPECT_EQ(nullptr, reply);
    // Arrays are handed out one element per call, so five puts give seven values, and the null
    // string arrives as the text "NULL".
    const std::vector<std::string> expected = {"5", "1.5", "ab", "1", "-2", "x", "NULL"};
    EXPECT_EQ(expected, reply_values);

    // A pointer to a null reply and a null pointer are both accepted as empty: the result is 0 and
    // the callback is not called.
    reply_values.clear();
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, collect_value));
    EXPECT_EQ(0, RIL_print_ret_buffer(nullptr, collect_value));
    EXPECT_TRUE(reply_values.empty());
    reply = small_reply();
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, nullptr));  // freed unprinted
    EXPECT_EQ(nullptr, reply);
}

TEST_F(CommandExports, PrintBufferToString)
{
    ret_buffer *reply = small_reply();
    // Mode 0 writes each value and CR LF; mode 1 puts a number and a tab before it. Items are
    // written whole or not at all: length 4 holds "5\r\n" and its NUL, but "ab\r\n" would need
    // four more bytes, so the call returns -1 and keeps the first item. Length 1 has room for the
    // NUL alone.
    const struct { int length; int mode; int rc; const char *text; } cases[] = {
        {64, 0, 0, "5\r\nab\r\n"},
        {64, 1, 0, "1\t5\r\n3\tab\r\n"},
        {4, 0, -1, "5\r\n"},   // the second item does not fit
        {1, 1, -1, ""},
        {0, 0, -1, "untouched"},  // no room for the NUL
        {0, 1, -1, "untouched"},
        {-1, 0, -1, "untouched"},
        {-5, 2, -1, "untouched"},
        {64, 3, -1, "untouched"},
    };
    for (const auto &c : cases) {
        // Refilled for each case, so a buffer the call never wrote can be told from one it set to
        // an empty string.
        char out[64] = "untouched";
        EXPECT_EQ(c.rc, RIL_print_buffer_to_string(reply, out, c.length, c.mode))
            << c.length << " " << c.mode;
        EXPECT_STREQ(c.text, out) << c.length << " " << c.mode;
    }

    unsigned char raw[64];
    // Mode 2 copies the reply's raw bytes without a NUL. The 0xee fill marks where the copy stops:
    // byte 21 must still hold it.
    std::memset(raw, 0xee, sizeof raw);
    EXPECT_EQ(0, RIL_print_buffer_to_string(reply, reinterpret_cast<char *>(raw), 64, 2));
    EXPECT_EQ(0, std::memcmp(raw, reply, 21));
    EXPECT_EQ(0xee, raw[21]);
    std::memset(raw, 0xee, sizeof raw);
    // Unlike the text modes, a raw copy that is cut short still returns 0, and so does one of
    // length 0 below.
    EXPECT_EQ(0, RIL_print_buffer_to_string(reply, reinterpret_cast<char *>(raw), 3, 2));
    EXPECT_EQ(21, raw[0]);
    EXPECT_EQ(0xee, raw[3]);
    EXPECT_EQ(0, RIL_print_buffer_to_string(reply, reinterpret_cast<char *>(raw), 0, 2));
    EXPECT_EQ(-1, RIL_print_buffer_to_string(reply, nullptr, 64, 0));
    RIL_print_ret_buffer(&reply, nullptr);
}

TEST_F(CommandExports, PathsAreKeptWhole)
{
    std::string dir = "/" + std::string(300, 'h') + "/";
    RIL_set_prog_path(dir.c_str());
    EXPECT_EQ(dir, home_directory());
    // A null home path leaves the old one in place, whereas a null include path, below, clears the
    // list.
    RIL_set_prog_path(nullptr);
    EXPECT_EQ(dir, home_directory());

    std::string list = "/a;" + std::string(300, 'p') + ";/c/";
    EXPECT_EQ(0, RIL_set_include_path(list.c_str()));
    EXPECT_EQ(list, include_path());
    EXPECT_EQ(0, RIL_set_include_path(nullptr));
    EXPECT_STREQ("", include_path());
}

TEST_F(CommandExports, LifeCycleOfAHostRoot)
{
    name_entry *cell = nullptr;
    EXPECT_EQ(0, RIL_create_rootdir(&cell));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(0, RIL_init_sys_entry(&cell));
    EXPECT_EQ(0, RIL_delete_sys_entry(&cell));
    // Deleting the system entry twice reports ERR_NOT_FOUND, but deleting the root twice succeeds,
    // because the first call nulls the cell.
    EXPECT_EQ(ERR_NOT_FOUND, RIL_delete_sys_entry(&cell));
    EXPECT_EQ(0, RIL_delete_rootdir(&cell));
    EXPECT_EQ(nullptr, cell);
    EXPECT_EQ(0, RIL_delete_rootdir(&cell));

    EXPECT_EQ(ERR_NO_ROOT, RIL_create_rootdir(nullptr));
    EXPECT_EQ(ERR_NO_ROOT, RIL_init_sys_entry(nullptr));
    // cell is null since the root was deleted, so these calls cover a valid pointer to no root,
    // next to the null pointers above.
    EXPECT_EQ(ERR_NO_ROOT, RIL_init_sys_entry(&cell));
    EXPECT_EQ(ERR_NO_ROOT, RIL_delete_sys_entry(&cell));
    // Starts at -1 so that the 0 checked below proves the failing call wrote the count.
    int count = -1;
    EXPECT_EQ(ERR_NOT_FOUND, RIL_get_flength(&cell, "x", &count));
    EXPECT_EQ(0, count);
    ret_buffer *reply = nullptr;
    EXPECT_NE(0, RIL_execute_command(&cell, "echo x", &reply, nullptr, 0, 1));
    // Releases whatever the failed command left in the reply; a null reply is fine here too.
    RIL_print_ret_buffer(&reply, nullptr);
}

TEST_F(CommandExports, MachinesWaySetsTheConstants)
{
    // Zeroed first, so that values set earlier in the process cannot make the test pass.
    machine_epsilon = machine_max = machine_min = 0;
    RIL_MachinesWay();
    EXPECT_EQ(1e-6f, machine_epsilon);
    EXPECT_EQ(1e20f, machine_max);
    EXPECT_EQ(-1e20f, machine_min);
}

// What a host does from start to end, in its order; the sanitizers check
// that nothing leaks or is touched after it is freed.
int host_print(const char *text)
{
    reply_values.emplace_back(std::string("print: ") + (text ? text : ""));
    return 0;
}
// These stubs only report success, which lets show and draw run without a display.
int host_show(root_handle, const char *, int, int, int, int, const char *, const char *, int) { return 0; }
int host_showfz(root_handle, const char *) { return 0; }
int host_update(root_handle, const char *) { return 0; }
void host_mac() {}

TEST_F(CommandExports, AHostsWholeCallingOrder)
{
    RIL_MachinesWay();
    RIL_set_show_function(host_show);
    RIL_set_showfz_function(host_showfz);
    RIL_set_update_function(host_update);
    RIL_set_mac_function(host_mac);
    RIL_set_print_gui_message(host_print);
    RIL_set_prog_path("/opt/ril/");
    ASSERT_EQ(0, RIL_set_include_path("./;/opt/ril/macros/"));
    name_entry *root = nullptr;
    ASSERT_EQ(0, RIL_create_rootdir(&root));
    ASSERT_EQ(0, RIL_init_sys_entry(&root));

    // One reply pointer serves all the commands. It is not released between show, draw and help,
    // since each command frees the reply of the one before.
    ret_buffer *reply = nullptr;
    EXPECT_EQ(0, RIL_execute_command(&root, "echo started", &reply, nullptr, 0, 1));
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, collect_value));
    const float values[] = {1.5f, 2.5f};
    EXPECT_EQ(0, RIL_create_new_frame(&root, "grid"));
    EXPECT_EQ(0, RIL_insert_ffield(&root, "grid", "v", 2, values));
    EXPECT_EQ(0, RIL_execute_command(&root, "show grid -x 1", &reply, nullptr, 0, 1));
    EXPECT_EQ(0, RIL_execute_command(&root, "draw grid.v", &reply, nullptr, 0, 1));
    EXPECT_EQ(ERR_REPORTED, RIL_execute_command(&root, "help", &reply, nullptr, 0, 1));
    char text[256];
    // The text must be copied out before the next call, which frees the reply.
    EXPECT_EQ(0, RIL_print_buffer_to_string(reply, text, sizeof text, 0));
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, collect_value));
    float f = 0;
    // Elements count from 0, so index 1 is the second value, 2.5.
    EXPECT_EQ(0, RIL_get_float(&root, "grid.v", 1, &f));
    EXPECT_EQ(2.5f, f);
    EXPECT_EQ(0, RIL_delete_sys_entry(&root));
    EXPECT_EQ(0, RIL_delete_rootdir(&root));

    EXPECT_EQ("Cannot find help file: /opt/ril/help.txt\r\n", std::string(text));
    ASSERT_FALSE(reply_values.empty());
    // Host messages and reply values share the list, so the "print: " prefix tells them apart. The
    // echoed line comes first, then the command's output.
    EXPECT_EQ("print: RIL> echo started", reply_values[0]);
    EXPECT_EQ("print: started", reply_values[1]);
}

}  // namespace
}  // namespace ril

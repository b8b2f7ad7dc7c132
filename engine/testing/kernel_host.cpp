/*
 * Runs a kernel inside a gtest fixture and collects what it prints and replies. The two capture
 * functions receive nothing but a text, so they store it in static lists that all fixtures of the
 * process share; SetUp and TearDown empty the printed one, and run empties the reply one before
 * each use. Tests work through run, and run_lines and said are built on it.
 */
#include "testing/kernel_host.h"

#include "kernel/executor/executor.h"
#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"

namespace ril {
namespace {

std::vector<std::string> &captured_lines()
{
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> &reply_values()
{
    static std::vector<std::string> values;
    return values;
}

void capture_reply_value(const char *text)
{
    reply_values().emplace_back(text ? text : "(null)");
}

}  // namespace

int KernelHost::capture_print(const char *text)
{
    captured_lines().emplace_back(text ? text : "");
    return 0;
}

void KernelHost::SetUp()
{
    reset_kernel_state();
    captured_lines().clear();
    ASSERT_EQ(0, create_root(&root_cell_));
    ASSERT_EQ(0, init_sys_entry(&root_cell_));
    print_function = capture_print;
}

void KernelHost::TearDown()
{
    reset_kernel_state();
    // gtest calls TearDown even when an assertion in SetUp failed, so there may be no root to
    // delete.
    if (root_cell_)
        delete_root(&root_cell_);
    captured_lines().clear();
}

root_handle KernelHost::sys()
{
    sys_record *record = find_sys_record(root_cell_);
    // Hands out the address of the record's own cell and not a copy, so a handle kept by a test
    // sees later changes of the current directory.
    return record ? &record->current : nullptr;
}

const std::vector<std::string> &KernelHost::printed() const { return captured_lines(); }

std::string KernelHost::printed_text() const
{
    std::string all;
    for (const std::string &line : captured_lines()) {
        if (!all.empty())
            all += '\n';
        all += line;
    }
    return all;
}

void KernelHost::clear_printed() { captured_lines().clear(); }

KernelHost::line_run KernelHost::run(const std::string &line, int echo_line)
{
    // An index and not an iterator, since the list may reallocate while the command prints.
    size_t first = captured_lines().size();
    ret_buffer *reply = nullptr;
    line_run r;
    r.result = execute_command(host(), line.c_str(), &reply, nullptr, 0, echo_line);
    // The list still holds the previous line's values; clearing it first makes r.reply this line's
    // alone.
    reply_values().clear();
    print_and_free_ret_buffer(&reply, capture_reply_value);
    r.printed.assign(captured_lines().begin() + static_cast<std::ptrdiff_t>(first), captured_lines().end());
    r.reply = reply_values();
    return r;
}

std::string KernelHost::run_lines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines) {
        // A failing line does not stop the ones after it. One that prints "a", replies 5 and
        // returns 2 adds "a", "= 5" and "rc 2", each on its own line.
        line_run r = run(line);
        for (const std::string &text : r.printed)
            out += text + "\n";
        for (const std::string &value : r.reply)
            out += "= " + value + "\n";
        if (r.result != 0)
            out += "rc " + std::to_string(r.result) + "\n";
    }
    return out;
}

name_entry *KernelHost::find(const char *path)
{
    name_entry *e = nullptr;
    find_entry(host(), path, &e);
    return e;
}

bool KernelHost::exists(const std::string &path)
{
    name_entry *e = nullptr;
    return find_entry(sys(), path.c_str(), &e) == 0;
}

std::vector<std::string> KernelHost::said(const std::string &line)
{
    std::vector<std::string> out;
    // The loop's reference to a member of the temporary keeps the whole line_run alive until the
    // loop ends. Searching backwards from position 0 can match only at the start of a text.
    for (const std::string &text : run(line).printed)
        if (text.rfind("RIL> ", 0) != 0)
            out.push_back(text);
    return out;
}

}  // namespace ril

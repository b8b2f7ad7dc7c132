#include "testing/kernel_host.h"

#include "kernel/kernel_state.h"
#include "kernel/messages.h"
#include "kernel/namespace.h"

namespace ril {
namespace {

std::vector<std::string> &captured_lines()
{
    static std::vector<std::string> lines;
    return lines;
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
    if (root_cell_)
        delete_root(&root_cell_);
    captured_lines().clear();
}

root_handle KernelHost::sys()
{
    sys_record *record = find_sys_record(root_cell_);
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

}  // namespace ril

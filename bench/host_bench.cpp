// Hot paths of the host interface: printing a big reply value by value,
// collecting messages near the message buffer's cap, and reading one value
// by path as the shell's grid does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/host/kernel_state.h"
#include "kernel/interpreter/message_buffer.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "ril.h"

namespace {

void ignore_value(const char *text)
{
    benchmark::DoNotOptimize(text);
}

// A reply holding one float vector of n elements.
std::vector<char> float_vector_reply(int n)
{
    std::vector<float> values(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        values[static_cast<size_t>(i)] = static_cast<float>(i) * 0.37f - 1000.0f;
    ret_buffer *reply = nullptr;
    ril::ret_buffer_init(&reply);
    ril::ret_buffer_put_floats(&reply, values.data(), n);
    const char *bytes = reinterpret_cast<const char *>(reply);
    std::vector<char> block(bytes, bytes + ril::ret_buffer_size(reply));
    ril::ret_buffer_free(&reply);
    return block;
}

void BM_PrintRetBufferFloatVector(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<char> block = float_vector_reply(n);
    for (auto _ : state) {
        // The export frees the reply, so each pass prints a fresh copy.
        ret_buffer *reply = static_cast<ret_buffer *>(std::malloc(block.size()));
        std::memcpy(reply, block.data(), block.size());
        RIL_print_ret_buffer(&reply, ignore_value);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PrintRetBufferFloatVector)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Messages appended while the buffer is nearly full: most are dropped, some
// still fit; each costs the same whatever the buffer already holds.
void BM_AppendMessageNearCap(benchmark::State &state)
{
    const std::string filler(ril::message_buffer_size - 200, 'f');
    const std::string message(40, 'm');
    ril::clear_message_buffer();
    ril::append_message(filler.c_str());
    int dropped = 0;
    for (auto _ : state) {
        if (ril::append_message(message.c_str()) != 0 && ++dropped % 64 == 0) {
            ril::clear_message_buffer();
            ril::append_message(filler.c_str());
        }
    }
    ril::clear_message_buffer();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendMessageNearCap);

// RIL_get_int of the last of 100 entries in the root directory.
void BM_GetIntIn100EntryDirectory(benchmark::State &state)
{
    ril::reset_kernel_state();
    name_entry *root = nullptr;
    RIL_create_rootdir(&root);
    RIL_init_sys_entry(&root);
    const int values[] = {1, 2, 3, 4};
    for (int i = 0; i < 100; i++)
        RIL_insert_ifield(&root, nullptr, ("field" + std::to_string(i)).c_str(), 4, values);
    int value = 0;
    for (auto _ : state) {
        RIL_get_int(&root, "field99", 3, &value);
        benchmark::DoNotOptimize(value);
    }
    RIL_delete_sys_entry(&root);
    RIL_delete_rootdir(&root);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntIn100EntryDirectory);

}  // namespace

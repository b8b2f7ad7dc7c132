// The name space's hot paths at the sizes wide data files and big
// directories reach.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace {

using namespace ril;

struct tree {
    name_entry *root = nullptr;
    tree()
    {
        create_root(&root);
        init_sys_entry(&root);
    }
    ~tree() { delete_root(&root); }
    root_handle handle() { return &root; }
};

std::vector<std::string> numbered(const char *prefix, int n)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; i++)
        names.push_back(prefix + std::to_string(i));
    return names;
}

// Fields inserted one by one into one data frame, as wide files and
// transposition make them.
void BM_InsertFieldsIntoDataFrame(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names = numbered("field", n);
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<tree>();
        create_data_frame(t->handle(), "wide");
        state.ResumeTiming();
        for (int i = 0; i < n; i++) {
            void *data = nullptr;
            alloc_typed_vector(TYPE_FLOAT, 4, &data);
            if (insert_field(t->handle(), "wide", names[i].c_str(), TYPE_FLOAT, USAGE_FIELD, 4, data) != 0)
                state.SkipWithError("insert_field failed");
        }
        state.PauseTiming();
        scratch_free_all(&command_scratch, nullptr);
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertFieldsIntoDataFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Entries inserted one by one into one directory.
void BM_InsertEntriesIntoDirectory(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names = numbered("/d/entry", n);
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<tree>();
        make_directory(t->handle(), "/d");
        state.ResumeTiming();
        for (int i = 0; i < n; i++)
            if (insert_zeroed_field(t->handle(), nullptr, names[i].c_str(), TYPE_INT, 1) != 0)
                state.SkipWithError("insert failed");
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InsertEntriesIntoDirectory)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One-int entries prefix0 .. prefix(n - 1); answers the path of the last.
std::string insert_int_entries(tree &t, const char *prefix, int n)
{
    for (const std::string &name : numbered(prefix, n))
        insert_zeroed_field(t.handle(), nullptr, name.c_str(), TYPE_INT, 1);
    return prefix + std::to_string(n - 1);
}

// Times find_entry of an entry that exists.
void time_find_entry(benchmark::State &state, tree &t, const std::string &path)
{
    name_entry *e = nullptr;
    for (auto _ : state) {
        find_entry(t.handle(), path.c_str(), &e);
        benchmark::DoNotOptimize(e);
    }
    if (!e)
        state.SkipWithError("not found");
}

// find_entry of the last member of a frame.
void BM_FindLastFrameMember(benchmark::State &state)
{
    tree t;
    create_frame_path(t.handle(), "f", USAGE_VDATA);
    time_find_entry(state, t, insert_int_entries(t, "f.m", static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FindLastFrameMember)->Arg(10000);

// find_entry of the last entry of a directory, and of a missing name.
void BM_FindEntryInDirectory(benchmark::State &state)
{
    tree t;
    time_find_entry(state, t, insert_int_entries(t, "entry", static_cast<int>(state.range(0))));
}
BENCHMARK(BM_FindEntryInDirectory)->Arg(10)->Arg(100);

void BM_FindMissingEntryInDirectory(benchmark::State &state)
{
    tree t;
    insert_int_entries(t, "entry", static_cast<int>(state.range(0)));
    name_entry *e = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(find_entry(t.handle(), "no_such_entry", &e));
}
BENCHMARK(BM_FindMissingEntryInDirectory)->Arg(100);

// Blocks allocated on the scratch list and released to an owner.
void BM_ScratchAllocRelease(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<void *> blocks(n);
    for (auto _ : state) {
        for (int i = 0; i < n; i++)
            blocks[i] = scratch_alloc(&command_scratch, nullptr, 8);
        for (int i = 0; i < n; i++)
            scratch_release(&command_scratch, blocks[i]);
        state.PauseTiming();
        for (void *block : blocks)
            free(block);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScratchAllocRelease)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A string vector of n strings handed to the name space: every string leaves the list.
void BM_HandOverStringVector(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<tree>();
        void *v = nullptr;
        alloc_typed_vector(TYPE_STRING, n, &v);
        char **strings = static_cast<char **>(v);
        for (int i = 0; i < n; i++)
            strings[i] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, 8));
        state.ResumeTiming();
        if (insert_entry(t->handle(), "s", TYPE_STRING, USAGE_FIELD, n, v) != 0)
            state.SkipWithError("insert failed");
        state.PauseTiming();
        for (int i = 0; i < n; i++)
            strings[i][0] = '\0';
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HandOverStringVector)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

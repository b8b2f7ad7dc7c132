// The setup program's hot paths at the size of a real release: indexing a
// package of 10^4 entries, pakjoin streaming a staged folder, and the copy
// step without its timer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/copy_step.h"
#include "core/package_index.h"
#include "core/package_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace ril::setup;

// A scratch folder for one benchmark, removed when it ends.
struct BenchFolder {
    std::string path;
    BenchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "ril-setup-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder() { fs::remove_all(path); }
};

void write_file(const std::string &path, std::size_t size, unsigned seed)
{
    fs::create_directories(fs::path(path).parent_path());
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; i++)
        bytes[i] = static_cast<char>((i * 131 + seed) >> 3);
    std::ofstream(path, std::ios::binary) << bytes;
}

// A staged folder of `files` files in folders of 50, sizes cycling through
// 0 .. 4 KiB, plus `big` files of 8 MiB: a manual's pages beside programs.
std::string make_stage(const std::string &root, int files, int big)
{
    std::string stage = root + "/stage";
    for (int i = 0; i < files; i++) {
        std::string name = stage + "/rilhelp/part" + std::to_string(i / 50) + "/page" + std::to_string(i) + ".html";
        write_file(name, static_cast<std::size_t>(i * 37 % 4096), static_cast<unsigned>(i));
    }
    for (int i = 0; i < big; i++)
        write_file(stage + "/bin/program" + std::to_string(i), 8u << 20, static_cast<unsigned>(i));
    return stage;
}

std::string make_package(const std::string &root, int files, int big)
{
    std::string installer = root + "/installer";
    write_file(installer, 1u << 20, 7);
    std::string out = root + "/packed", error;
    if (!join_package(installer, make_stage(root, files, big), out, error))
        throw std::runtime_error(error);
    return out;
}

void BM_IndexPackage(benchmark::State &state)
{
    BenchFolder folder;
    const std::string package = make_package(folder.path, static_cast<int>(state.range(0)), 0);
    int fd = ::open(package.c_str(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        package_index index;
        if (read_package_index(fd, index) != package_status::ok)
            state.SkipWithError("the package does not index");
        benchmark::DoNotOptimize(index.entries.data());
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IndexPackage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Pakjoin(benchmark::State &state)
{
    BenchFolder folder;
    const std::string stage = make_stage(folder.path, 2000, 8);
    const std::string installer = folder.path + "/installer";
    write_file(installer, 1u << 20, 7);
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        if (!join_package(installer, stage, folder.path + "/packed", error))
            state.SkipWithError(error.c_str());
        bytes += fs::file_size(folder.path + "/packed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Pakjoin)->Unit(benchmark::kMillisecond)->UseRealTime();

// Tick after tick until the package is installed into a fresh target, as a
// first installation does.
void BM_CopyTicks(benchmark::State &state)
{
    BenchFolder folder;
    const std::string package = make_package(folder.path, 2000, 8);
    const std::string target = folder.path + "/RIL";
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directory(target);
        unique_fd fd(::open(package.c_str(), O_RDONLY | O_CLOEXEC));
        package_index index;
        copy_state copy;
        if (read_package_index(fd.get(), index) != package_status::ok ||
            !start_copy(copy, std::move(index), std::move(fd), target))
            state.SkipWithError("the package does not open");
        state.ResumeTiming();
        while (copy.copying)
            benchmark::DoNotOptimize(copy_tick(copy));
        bytes += copy.copied;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CopyTicks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The copy step over a package that indexes: every entry is copied into a
// target folder tick by tick, the way the copy page drives it. When the
// first byte is odd, a link to a folder beside the target stands where the
// first entry's first folder or file would go; when its high bit is set
// (and it is even), a hard link to a file beside the target stands where
// the first entry's file goes and a FIFO where the last one's goes. Nothing
// may be written outside the target, the copy never waits on the FIFO (a
// replay would time out); a copy that ends without an error leaves every
// entry's bytes in its file (the last entry of a name wins); the bars stay
// within 0 to 100.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "core/copy_step.h"
#include "core/entry_name.h"
#include "core/file_io.h"
#include "core/package_index.h"

using namespace ril::setup;
namespace fs = std::filesystem;

namespace {

// The input as a package file; a fresh descriptor each time (the copy owns it).
unique_fd input_file(const uint8_t *data, size_t size)
{
    unique_fd fd(memfd_create("package", MFD_CLOEXEC));
    if (!fd.valid() || write_all(fd.get(), data, size) != size)
        std::abort();
    return fd;
}

const fs::path &scratch()
{
    static const fs::path folder = [] {
        char name[] = "/tmp/ril_fuzz_copy_XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        return fs::path(name);
    }();
    return folder;
}

std::string file_bytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the folders of a file's place and plants something there; nothing
// when a folder cannot be made.
template <typename Planter>
void plant(const fs::path &place, Planter planter)
{
    std::error_code ec;
    fs::create_directories(place.parent_path(), ec);
    if (!ec && !fs::exists(fs::symlink_status(place)))
        planter(place);
}

void check_bar(int bar)
{
    if (bar < -1 || bar > 100)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    package_index index;
    unique_fd package = input_file(data, size);
    if (read_package_index(package.get(), index) != package_status::ok)
        return 0;
    const fs::path target = scratch() / "target", outside = scratch() / "outside";
    fs::remove_all(target);
    fs::remove_all(outside);
    fs::create_directory(target);
    fs::create_directory(outside);
    const fs::path victim = outside / "victim";
    std::ofstream(victim, std::ios::binary) << "untouched";
    if (data[0] & 1) {
        const std::string first(name_components(index.entries[0].name).front());
        fs::create_directory_symlink(outside, target / first);
    } else if (data[0] & 0x80) {
        plant(target / std::string(shown_name(index.entries.front().name)), [&](const fs::path &at) {
            std::error_code ec;
            fs::create_hard_link(victim, at, ec);
        });
        plant(target / std::string(shown_name(index.entries.back().name)),
              [](const fs::path &at) { mkfifo(at.c_str(), 0644); });
    }

    std::map<std::string, std::string> expected;
    for (const package_entry &e : index.entries)
        expected[std::string(shown_name(e.name))] =
            std::string(reinterpret_cast<const char *>(data) + e.data_offset, e.size);
    copy_state state;
    if (!start_copy(state, index, std::move(package), target.string()))
        std::abort();
    bool done = false, failed = false;
    for (size_t ticks = 0; state.copying; ticks++) {
        if (ticks > 2 * size + 100)
            std::abort();  // a copy that never ends
        tick_report r = copy_tick(state);
        check_bar(r.file_bar);
        check_bar(r.overall_bar);
        done = done || r.done;
        failed = failed || !r.error.empty();
    }
    if (std::distance(fs::directory_iterator(outside), fs::directory_iterator()) != 1 ||
        file_bytes(victim) != "untouched" || done == failed)
        std::abort();
    if (done)
        for (const auto &[name, bytes] : expected)
            if (file_bytes(target / name) != bytes)
                std::abort();
    fs::remove_all(target);
    return 0;
}

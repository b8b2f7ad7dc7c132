// The setup package as the installer finds it at the end of its executable:
// an index that reads must describe entries lying back to back from the
// first-entry offset up to the trailer, each with a safe name and a path of
// its own (no file where another's folder goes), and sizes that add up to
// the total; a refused package leaves no entry behind and says what is
// wrong (a clash its path, a corrupted or cut package its fault), and a
// package without its magic number is never taken for a whole one. ELF
// headers at the input's start tell where a package whose end is missing
// would begin.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "core/entry_name.h"
#include "core/file_io.h"
#include "core/package_index.h"

using namespace ril::setup;

namespace {

// The input as a file: the reader works on a descriptor.
int input_file(const uint8_t *data, size_t size)
{
    static int fd = memfd_create("package", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0 || write_all(fd, data, size) != size)
        std::abort();
    return fd;
}

void check_index(const uint8_t *data, size_t size, const package_index &index)
{
    if (index.entries.empty() || size < trailer_bytes)
        std::abort();
    std::uint64_t pos = get_u32le(data + size - 8), sum = 0;
    for (const package_entry &e : index.entries) {
        if (!entry_name_is_safe(e.name) || e.remaining != e.size)
            std::abort();
        if (e.data_offset != pos + e.name.size() + 5 || e.data_offset + e.size > size - trailer_bytes)
            std::abort();
        if (std::memcmp(data + pos, e.name.c_str(), e.name.size() + 1) != 0 ||
            get_u32le(data + pos + e.name.size() + 1) != e.size)
            std::abort();
        pos = e.data_offset + e.size;
        sum += e.size;
    }
    if (pos != size - trailer_bytes || sum != index.total || sum != get_u32le(data + size - 12))
        std::abort();
    std::set<std::string> files, folders;
    for (const package_entry &e : index.entries) {
        std::string path = shown_name(e.name);
        files.insert(path);
        while (path.find('/') != std::string::npos) {
            path.erase(path.rfind('/'));
            folders.insert(path);
        }
    }
    if (files.size() != index.entries.size())
        std::abort();
    for (const std::string &folder : folders)
        if (files.count(folder) != 0)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    package_index index;
    package_status status = read_package_index(input_file(data, size), index);
    if (status == package_status::ok)
        check_index(data, size, index);
    else if (!index.entries.empty() || (status == package_status::name_clash) == index.clash.empty() ||
             (status == package_status::corrupted || status == package_status::cut) == index.fault.empty())
        std::abort();
    if ((status == package_status::not_found || status == package_status::cut) &&
        get_u32le(data + size - 4) == package_magic)
        std::abort();
    if (package_message(status, index).empty() != (status == package_status::ok))
        std::abort();
    return 0;
}

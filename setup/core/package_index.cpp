#include "core/package_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "core/entry_name.h"
#include "core/file_io.h"

namespace ril::setup {

namespace {

// A read window over the entries, so that a run of small entries costs one
// read instead of one per entry. Nothing at or past `end` (the trailer) is read.
struct entry_window {
    int fd;
    std::uint64_t end;
    std::vector<unsigned char> bytes = std::vector<unsigned char>(64 * 1024);
    std::uint64_t start = 0;
    std::size_t filled = 0;
};

// The bytes [pos, pos + count) of the file, count at most the window's size;
// null on a short read.
const unsigned char *window_at(entry_window &w, std::uint64_t pos, std::size_t count)
{
    if (pos < w.start || pos + count > w.start + w.filled) {
        std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(w.bytes.size(), w.end - pos));
        w.start = pos;
        w.filled = read_at(w.fd, w.bytes.data(), want, pos);
        if (w.filled < count)
            return nullptr;
    }
    return w.bytes.data() + (pos - w.start);
}

// Reads the entry at pos into index; answers the position after its data, or
// 0 when the entry is corrupted.
std::uint64_t read_entry(entry_window &w, std::uint64_t pos, package_index &index)
{
    std::uint64_t left = w.end - pos;
    std::size_t span = static_cast<std::size_t>(std::min<std::uint64_t>(left, name_read_limit + 4));
    const unsigned char *head = window_at(w, pos, span);
    if (!head)
        return 0;
    const void *nul = std::memchr(head, 0, std::min(span, name_read_limit));
    if (!nul)
        return 0;
    std::size_t name_bytes = static_cast<std::size_t>(static_cast<const unsigned char *>(nul) - head);
    if (name_bytes + 1 + 4 > span)
        return 0;
    std::string_view name(reinterpret_cast<const char *>(head), name_bytes);
    if (!entry_name_is_safe(name))
        return 0;
    std::uint32_t size = get_u32le(head + name_bytes + 1);
    std::uint64_t data = pos + name_bytes + 1 + 4;
    if (size > w.end - data)
        return 0;
    index.entries.push_back(package_entry{std::string(name), data, size, size});
    return data + size;
}

// The first path in package order that a second entry would be installed
// on, as a file or as a folder; empty when every entry has a path of its
// own. Names are safe here, so the shown name is the path itself.
std::string clashing_path(const package_index &index)
{
    std::unordered_set<std::string> files, folders;
    for (const package_entry &e : index.entries) {
        std::string path = shown_name(e.name);
        if (folders.count(path) != 0 || !files.insert(path).second)
            return path;
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
            std::string folder = path.substr(0, slash);
            if (files.count(folder) != 0)
                return folder;
            folders.insert(std::move(folder));
        }
    }
    return {};
}

}  // namespace

package_status read_package_index(int fd, package_index &index)
{
    index = package_index{};
    struct stat st;
    if (fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) < trailer_bytes)
        return package_status::corrupted;
    std::uint64_t trailer = static_cast<std::uint64_t>(st.st_size) - trailer_bytes;
    unsigned char t[trailer_bytes];
    if (read_at(fd, t, sizeof t, trailer) != sizeof t)
        return package_status::corrupted;
    if (get_u32le(t + 8) != package_magic)
        return package_status::not_found;
    std::uint32_t total = get_u32le(t);
    std::uint64_t first = get_u32le(t + 4);
    if (first >= trailer)   // no entry, or the first beyond the trailer
        return package_status::corrupted;

    entry_window w{fd, trailer};
    std::uint64_t sum = 0;
    for (std::uint64_t pos = first; pos < trailer;) {
        pos = read_entry(w, pos, index);
        if (pos == 0) {
            index = package_index{};
            return package_status::corrupted;
        }
        sum += index.entries.back().size;
    }
    if (sum != total) {
        index = package_index{};
        return package_status::corrupted;
    }
    std::string clash = clashing_path(index);
    if (!clash.empty()) {
        index = package_index{};
        index.clash = std::move(clash);
        return package_status::name_clash;
    }
    index.total = total;
    return package_status::ok;
}

std::string package_message(package_status status, const std::string &clash)
{
    switch (status) {
    case package_status::ok:
        return "";
    case package_status::not_found:
        return "Install package not found (please run pakjoin.exe prior running install)";
    case package_status::name_clash:
        return "Install program is corrupted: more than one of its files would be installed as " + clash;
    case package_status::corrupted:
        break;
    }
    return "Install program is corrupted";
}

const char *own_executable_path() { return "/proc/self/exe"; }

}  // namespace ril::setup

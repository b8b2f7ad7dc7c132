#include "core/package_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "core/entry_name.h"
#include "core/file_io.h"
#include "core/program_length.h"

namespace ril::setup {

namespace {

// A read window over the entries, so that a run of small entries costs one
// read instead of one per entry. Nothing at or past `end` (the trailer, or
// the end of a file cut short) is read.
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

// How reading one entry ended: whole, or where and why it stopped.
enum class entry_end { whole, unreadable, in_name, long_name, in_size, bad_name, in_data };

struct entry_read {
    entry_end end = entry_end::whole;
    std::uint64_t next = 0;     // the position after its data, when whole
    std::string name;           // when its name is whole
    std::uint32_t size = 0;     // when its size is whole
    std::uint64_t data_left = 0;  // of in_data: its bytes before the window's end
};

// Reads the entry at pos into index when it is whole.
entry_read read_entry(entry_window &w, std::uint64_t pos, package_index &index)
{
    entry_read r;
    std::uint64_t left = w.end - pos;
    std::size_t span = static_cast<std::size_t>(std::min<std::uint64_t>(left, name_read_limit + 4));
    const unsigned char *head = window_at(w, pos, span);
    if (!head) {
        r.end = entry_end::unreadable;
        return r;
    }
    const void *nul = std::memchr(head, 0, std::min(span, name_read_limit));
    if (!nul) {
        r.end = span < name_read_limit ? entry_end::in_name : entry_end::long_name;
        return r;
    }
    std::size_t name_bytes = static_cast<std::size_t>(static_cast<const unsigned char *>(nul) - head);
    r.name.assign(reinterpret_cast<const char *>(head), name_bytes);
    if (name_bytes + 1 + 4 > span) {
        r.end = entry_end::in_size;
        return r;
    }
    if (!entry_name_is_safe(r.name)) {
        r.end = entry_end::bad_name;
        return r;
    }
    r.size = get_u32le(head + name_bytes + 1);
    std::uint64_t data = pos + name_bytes + 1 + 4;
    if (r.size > w.end - data) {
        r.end = entry_end::in_data;
        r.data_left = w.end - data;
        return r;
    }
    index.entries.push_back(package_entry{r.name, data, r.size, r.size});
    r.next = data + r.size;
    return r;
}

std::string bytes_text(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// The entry read next, named by the one before it.
std::string next_entry(const package_index &index)
{
    if (index.entries.empty())
        return "the first entry";
    return "the entry after " + printable_name(index.entries.back().name);
}

// What is wrong with an entry that is not whole in a package with its
// trailer: the entry ran into the trailer, or is itself wrong.
std::string entry_fault(const entry_read &r, const package_index &index)
{
    const std::string name = printable_name(r.name);
    switch (r.end) {
    case entry_end::whole:
        break;
    case entry_end::unreadable:
        return next_entry(index) + " cannot be read";
    case entry_end::in_name:
        return "the name of " + next_entry(index) + " runs into the package's end record";
    case entry_end::long_name:
        return "the name of " + next_entry(index) + " is longer than " + std::to_string(name_read_limit - 1) +
               " bytes";
    case entry_end::in_size:
        return "the size of " + name + " runs into the package's end record";
    case entry_end::bad_name:
        return "the name \"" + name + "\" of " + next_entry(index) + " " + entry_name_fault(r.name);
    case entry_end::in_data:
        return name + " holds " + std::to_string(r.size) + " bytes by its size, but only " +
               std::to_string(r.data_left) + " are left before the package's end record";
    }
    return {};
}

// What a package cut short misses, for an entry that is not whole at the
// end of the file; empty when the entry is wrong in itself.
std::string cut_fault(const entry_read &r, const package_index &index)
{
    const std::string name = printable_name(r.name);
    const std::string rest = ", any files after it and the package's end record are missing";
    switch (r.end) {
    case entry_end::in_name:
        return "it breaks off inside the name of " + next_entry(index) + "; that entry" + rest;
    case entry_end::in_size:
        return "it breaks off inside the size of " + name + "; the data of " + name + rest;
    case entry_end::in_data:
        return "it breaks off after " + std::to_string(r.data_left) + " of the " + std::to_string(r.size) +
               " bytes of " + name + "; the rest of " + name + rest;
    default:
        return {};
    }
}

// Whether the bytes [pos, end) begin a trailer of this sum and first-entry
// offset: the file was cut inside it.
bool trailer_begins(int fd, std::uint64_t pos, std::uint64_t end, std::uint64_t sum, std::uint64_t first)
{
    unsigned char expected[trailer_bytes], found[trailer_bytes];
    const std::size_t count = static_cast<std::size_t>(end - pos);
    if (count >= trailer_bytes || sum > UINT32_MAX || first > UINT32_MAX)
        return false;
    put_u32le(expected, static_cast<std::uint32_t>(sum));
    put_u32le(expected + 4, static_cast<std::uint32_t>(first));
    put_u32le(expected + 8, package_magic);
    return read_at(fd, found, count, pos) == count && std::memcmp(found, expected, count) == 0;
}

// A file without the magic number: cut when the program its headers
// describe is followed by entries that run to the end of the file, or when
// it ends before that program does; else there is no package.
package_status read_cut_package(int fd, std::uint64_t file_size, package_index &index)
{
    const std::uint64_t program = program_length(fd);
    if (program == 0 || program == file_size)
        return package_status::not_found;
    if (file_size < program) {
        index.fault = "it breaks off " + bytes_text(program - file_size) +
                      " before the end of the installer program itself; the whole package is missing";
        return package_status::cut;
    }
    entry_window w{fd, file_size};
    std::uint64_t sum = 0;
    std::uint64_t pos = program;
    while (pos < file_size) {
        if (!index.entries.empty() && trailer_begins(fd, pos, file_size, sum, program)) {
            index.entries.clear();
            const std::uint64_t missing = trailer_bytes - (file_size - pos);
            index.fault = "its files are whole, but the last " + bytes_text(missing) + " of the package's " +
                          std::to_string(trailer_bytes) + "-byte end record " + (missing == 1 ? "is" : "are") +
                          " missing";
            return package_status::cut;
        }
        entry_read r = read_entry(w, pos, index);
        if (r.end != entry_end::whole) {
            std::string cut = cut_fault(r, index);
            std::string wrong = entry_fault(r, index);
            const bool first = index.entries.empty();
            index.entries.clear();
            if (!cut.empty()) {
                index.fault = std::move(cut);
                return package_status::cut;
            }
            if (first)
                return package_status::not_found;   // what follows the program is no package
            index.fault = "its package has no end record, and " + wrong;
            return package_status::corrupted;
        }
        sum += r.size;
        pos = r.next;
    }
    index.fault = "it breaks off after " + printable_name(index.entries.back().name) +
                  "; any files after it and the package's end record are missing";
    index.entries.clear();
    return package_status::cut;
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

package_status corrupted(package_index &index, std::string fault)
{
    index = package_index{};
    index.fault = std::move(fault);
    return package_status::corrupted;
}

}  // namespace

package_status read_package_index(int fd, package_index &index)
{
    index = package_index{};
    struct stat st;
    if (fstat(fd, &st) != 0)
        return corrupted(index, "it cannot be read");
    const std::uint64_t file_size = static_cast<std::uint64_t>(st.st_size);
    if (file_size < trailer_bytes)
        return corrupted(index, "it is only " + std::to_string(file_size) +
                                    " bytes long, shorter than a package's end record (" +
                                    std::to_string(trailer_bytes) + " bytes)");
    std::uint64_t trailer = file_size - trailer_bytes;
    unsigned char t[trailer_bytes];
    if (read_at(fd, t, sizeof t, trailer) != sizeof t)
        return corrupted(index, "its package's end record cannot be read");
    if (get_u32le(t + 8) != package_magic)
        return read_cut_package(fd, file_size, index);
    std::uint32_t total = get_u32le(t);
    std::uint64_t first = get_u32le(t + 4);
    if (first >= trailer)   // no entry, or the first beyond the trailer
        return corrupted(index, "its package's end record puts the first entry at byte " + std::to_string(first) +
                                    ", but the end record itself begins at byte " + std::to_string(trailer) +
                                    ", so the package holds no file");

    entry_window w{fd, trailer};
    std::uint64_t sum = 0;
    for (std::uint64_t pos = first; pos < trailer;) {
        entry_read r = read_entry(w, pos, index);
        if (r.end != entry_end::whole)
            return corrupted(index, entry_fault(r, index));
        sum += r.size;
        pos = r.next;
    }
    if (sum != total)
        return corrupted(index, "its files hold " + std::to_string(sum) + " bytes together, but its end record says " +
                                    std::to_string(total));
    std::string clash = clashing_path(index);
    if (!clash.empty()) {
        index = package_index{};
        index.clash = std::move(clash);
        return package_status::name_clash;
    }
    index.total = total;
    return package_status::ok;
}

std::string package_message(package_status status, const package_index &index)
{
    switch (status) {
    case package_status::ok:
        return "";
    case package_status::not_found:
        return "Install package not found (please run pakjoin.exe prior running install)";
    case package_status::cut:
        return "Install package is incomplete, the installer file was cut short: " + index.fault +
               " (please copy the installer again)";
    case package_status::name_clash:
        return "Install program is corrupted: more than one of its files would be installed as " + index.clash;
    case package_status::corrupted:
        break;
    }
    if (index.fault.empty())
        return "Install program is corrupted";
    return "Install program is corrupted: " + index.fault;
}

const char *own_executable_path() { return "/proc/self/exe"; }

}  // namespace ril::setup

#include "core/copy_step.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>
#include <string_view>

#include "core/entry_name.h"

namespace ril::setup {

namespace {

// O_NONBLOCK: a FIFO planted where a folder goes is never waited on.
constexpr int dir_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

const package_entry &current_entry(const copy_state &s) { return s.index.entries[s.current]; }

std::string installed_path(const copy_state &s) { return s.target + "/" + shown_name(current_entry(s).name); }

// Closes the current file and removes its temporary file.
void drop_current_file(copy_state &s)
{
    s.file.reset();
    if (s.folder.valid() && !s.temporary.empty())
        ::unlinkat(s.folder.get(), s.temporary.c_str(), 0);
    s.temporary.clear();
    s.folder.reset();
}

void fail(copy_state &s, tick_report &r, std::string message)
{
    s.copying = false;
    drop_current_file(s);
    r.error = std::move(message);
}

bool name_is_free(int dir, const std::string &leaf)
{
    struct stat st;
    return ::fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// The whole file takes the entry's name; noted for a take-back.
bool put_in_place(copy_state &s)
{
    if (!s.file.reset())
        return false;  // a write that failed late: fail() removes the temporary file
    const std::string leaf(name_components(current_entry(s).name).back());
    const std::string temporary = std::move(s.temporary);
    s.temporary.clear();
    const bool added = name_is_free(s.folder.get(), leaf);
    if (!replace_with_temporary(s.folder.get(), temporary, leaf))
        return false;
    if (added)
        s.added_files.push_back(s.current);
    else
        s.replaced_files++;
    return true;
}

void finish_file(copy_state &s, tick_report &r)
{
    if (!put_in_place(s)) {
        fail(s, r, "Unable to write to file " + installed_path(s));
        return;
    }
    s.folder.reset();
    r.log.push_back("File " + installed_path(s) + " installed");
    r.file_bar = 0;
    s.current++;
    s.complete = false;
    if (s.current < s.index.entries.size())
        return;
    s.package.reset();
    s.copying = false;
    r.done = true;
    r.file_bar = 100;
    r.overall_bar = 100;
}

// Opens (making it when missing) each folder of the current entry's name below
// the target, logging the folders made; answers the innermost one's
// descriptor, or an invalid one after an error.
unique_fd open_folders(copy_state &s, tick_report &r, const std::vector<std::string_view> &parts)
{
    std::string path = s.target;
    std::string below;
    unique_fd dir(::fcntl(s.target_dir.get(), F_DUPFD_CLOEXEC, 0));
    for (std::size_t i = 0; dir.valid() && i + 1 < parts.size(); i++) {
        std::string part(parts[i]);
        path += "/" + part;
        below += (i == 0 ? "" : "/") + part;
        if (::mkdirat(dir.get(), part.c_str(), 0755) == 0) {
            r.log.push_back("Created directory " + path);
            s.made_folders.push_back(below);
        } else if (errno != EEXIST)
            dir.reset();
        if (dir.valid())
            dir = unique_fd(::openat(dir.get(), part.c_str(), dir_flags));
    }
    if (!dir.valid())
        fail(s, r, "Unable to create directory " + path);
    return dir;
}

// Programs keep their execute bits: data that begins like an ELF file.
bool read_mode(copy_state &s, mode_t &mode)
{
    const package_entry &e = current_entry(s);
    unsigned char magic[4];
    mode = 0644;
    if (e.size < sizeof magic)
        return true;
    if (read_at(s.package.get(), magic, sizeof magic, e.data_offset) != sizeof magic)
        return false;
    if (std::memcmp(magic, "\x7f" "ELF", sizeof magic) == 0)
        mode = 0755;
    return true;
}

bool open_file(copy_state &s, tick_report &r)
{
    const package_entry &e = current_entry(s);
    std::vector<std::string_view> parts = name_components(e.name);
    unique_fd dir = open_folders(s, r, parts);
    if (!dir.valid())
        return false;
    mode_t mode;
    if (!read_mode(s, mode)) {
        fail(s, r, "Unable to read from install package, file: " + installed_path(s));
        return false;
    }
    // A folder in the file's place would refuse the rename only after the
    // whole file was copied.
    if (is_folder_at(dir.get(), std::string(parts.back()))) {
        fail(s, r, "Unable to write to file " + installed_path(s));
        return false;
    }
    s.file = create_temporary_file(dir.get(), mode, &s.temporary);
    s.folder = std::move(dir);
    if (!s.file.valid()) {
        fail(s, r, "Unable to write to file " + installed_path(s));
        return false;
    }
    s.written = 0;
    r.file_label = "File->" + shown_name(e.name);
    return true;
}

void copy_chunk(copy_state &s, tick_report &r)
{
    package_entry &e = s.index.entries[s.current];
    std::uint32_t n = e.remaining < chunk_bytes ? e.remaining : chunk_bytes;
    if (read_at(s.package.get(), s.chunk.data(), n, e.data_offset + s.written) != n) {
        fail(s, r, "Unable to read from install package, file: " + installed_path(s));
        return;
    }
    if (write_all(s.file.get(), s.chunk.data(), n) != n) {
        fail(s, r, "Unable to write to file " + installed_path(s));
        return;
    }
    s.written += n;
    e.remaining -= n;
    s.copied += n;
    r.file_bar = percent(s.written, e.size);
    r.overall_bar = percent(s.copied, s.index.total);
    s.complete = r.file_bar == 100;
}

// Opens the folder that holds the file or folder name below the target,
// following no link on the way.
unique_fd open_holder(const copy_state &s, const std::vector<std::string_view> &parts)
{
    unique_fd dir(::fcntl(s.target_dir.get(), F_DUPFD_CLOEXEC, 0));
    for (std::size_t i = 0; dir.valid() && i + 1 < parts.size(); i++)
        dir = unique_fd(::openat(dir.get(), std::string(parts[i]).c_str(), dir_flags));
    return dir;
}

// The folder that holds the names being removed, kept open while the next
// name lies in it too (a package's names come folder by folder).
struct held_folder {
    std::string path;           // the name up to its last component
    unique_fd dir;
    int error = 0;              // why it could not be opened
    bool opened = false;
};

// Removes the file or (empty) folder name below the target; true when it is
// gone, also when it was gone already.
bool remove_below(const copy_state &s, held_folder &held, std::string_view name, int flags)
{
    const std::vector<std::string_view> parts = name_components(name);
    const std::string_view path = name.substr(0, name.size() - parts.back().size());
    if (!held.opened || held.path != path) {
        held.dir = open_holder(s, parts);
        held.error = held.dir.valid() ? 0 : errno;
        held.path = std::string(path);
        held.opened = true;
    }
    if (!held.dir.valid())
        return held.error == ENOENT;
    return ::unlinkat(held.dir.get(), std::string(parts.back()).c_str(), flags) == 0 || errno == ENOENT;
}

// Adds a later step's report to the slice's.
void add_report(tick_report &slice, tick_report step)
{
    slice.log.insert(slice.log.end(), std::make_move_iterator(step.log.begin()),
                     std::make_move_iterator(step.log.end()));
    if (!step.file_label.empty())
        slice.file_label = std::move(step.file_label);
    if (step.file_bar >= 0)
        slice.file_bar = step.file_bar;
    if (step.overall_bar >= 0)
        slice.overall_bar = step.overall_bar;
    slice.done = slice.done || step.done;
    if (!step.error.empty())
        slice.error = std::move(step.error);
}

}  // namespace

int percent(std::uint64_t done, std::uint64_t whole)
{
    if (whole == 0)
        return 100;
    return static_cast<int>(done * 100 / whole);
}

bool start_copy(copy_state &state, package_index index, unique_fd package, const std::string &target)
{
    // A fresh state; the old one (its open files) ends with `fresh`. Not an
    // assignment from a temporary, of which GCC 12 at -O3 wrongly warns
    // that a string of it may be used uninitialised.
    copy_state fresh;
    std::swap(state, fresh);
    state.target_dir = unique_fd(::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!state.target_dir.valid())
        return false;
    state.index = std::move(index);
    state.package = std::move(package);
    state.target = target;
    state.copying = true;
    return true;
}

void stop_copy(copy_state &state)
{
    state.copying = false;
    drop_current_file(state);
    state.package.reset();
}

take_back_report take_back_copy(copy_state &state)
{
    stop_copy(state);
    take_back_report report;
    report.replaced = state.replaced_files;
    if (state.target_dir.valid()) {
        held_folder files;
        for (auto it = state.added_files.rbegin(); it != state.added_files.rend(); ++it) {
            if (remove_below(state, files, state.index.entries[*it].name, 0))
                report.removed++;
            else
                report.stuck++;
        }
        held_folder folders;
        for (auto it = state.made_folders.rbegin(); it != state.made_folders.rend(); ++it) {
            if (remove_below(state, folders, *it, AT_REMOVEDIR))
                report.removed++;
            else
                report.stuck++;
        }
    }
    state.added_files.clear();
    state.made_folders.clear();
    state.replaced_files = 0;
    return report;
}

tick_report copy_tick(copy_state &state)
{
    tick_report report;
    if (!state.copying)
        return report;
    if (state.complete) {
        finish_file(state, report);
        return report;
    }
    if (!state.file.valid() && !open_file(state, report))
        return report;
    copy_chunk(state, report);
    return report;
}

tick_report copy_slice(copy_state &state, std::chrono::steady_clock::duration slice)
{
    const auto end = std::chrono::steady_clock::now() + slice;
    tick_report report = copy_tick(state);
    while (state.copying && std::chrono::steady_clock::now() < end)
        add_report(report, copy_tick(state));
    return report;
}

}  // namespace ril::setup

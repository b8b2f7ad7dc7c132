/*
 * Wraps the host's file calls so that each failure leaves a readable detail line, then builds
 * recursive copying and emptying on top of them. Paths pass a length check before they reach the
 * system, and errno is read straight after the failed call, before anything else can overwrite it.
 * The tree walkers first take a complete listing of a folder, closing it again, and only then act
 * on its entries, so a deep tree holds no chain of open folders. Below the top folder they open
 * with O_NOFOLLOW. Copying stops at its first failure, while emptying carries on past failed
 * removals.
 */
#include "image/platform/file_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/platform/error_detail.h"
#include "kernel/platform/file_status.h"

namespace ril {
namespace {

// Copies stream in blocks this large: a big file goes at the disk's pace.
constexpr size_t copy_block = 1 << 20;

// Notes the line's detail, its parts one after another. A detail that
// cannot be made for want of memory is left out; the code still tells.
void note_detail(std::initializer_list<std::string_view> parts)
{
    try {
        std::string text;
        for (std::string_view part : parts)
            text += part;
        note_error_detail(0, std::move(text));
    } catch (const std::bad_alloc &) {
    }
}

// Notes what failed on path and the system's reason: "Cannot make the
// folder out: File exists".
void note_failure(const char *what, const std::string &path, int error_number)
{
    note_detail({"Cannot ", what, " ", path, ": ", std::strerror(error_number)});
}

// ok; when not, notes what failed on path with the system's reason.
bool succeeded(bool ok, const char *what, const std::string &path)
{
    // Callers make the system call inside the argument list, so errno here is still the one that
    // call left.
    if (!ok)
        note_failure(what, path, errno);
    return ok;
}

// PATH_MAX counts the terminating null, so the longest accepted path has PATH_MAX - 1 characters.
// An embedded null is refused too: c_str() would end there for the system, which would then act on
// a shorter, different path.
bool fits_host_path(const std::string &path)
{
    if (path.size() < PATH_MAX && path.find('\0') == std::string::npos)
        return true;
    note_failure("use the path", path, ENAMETOOLONG);
    return false;
}

// The walkers must skip these two: following "." would recurse without end and ".." would climb
// out of the tree.
bool is_dot_entry(const std::string &name)
{
    return name == "." || name == "..";
}

// The mode must come from a call that does not follow links, otherwise a link would be classed as
// whatever it points to.
entry_kind kind_of(mode_t mode)
{
    if (S_ISDIR(mode))
        return entry_kind::directory;
    if (S_ISLNK(mode))
        return entry_kind::link;
    if (S_ISREG(mode))
        return entry_kind::regular;
    return entry_kind::other;
}

// Lists a directory opened with extra open flags (O_NOFOLLOW when walking a
// tree, so a link swapped in for a subdirectory is not entered).
bool list_directory(const std::string &path, int extra_flags, std::vector<directory_entry> &out)
{
    // Cleared before any check, so a folder that cannot be opened leaves an empty list. When
    // reading breaks off midway, the entries found so far stay in it.
    out.clear();
    if (!fits_host_path(path))
        return false;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | extra_flags);
    if (fd < 0) {
        note_failure("read the folder", path, errno);
        return false;
    }
    // On success the stream owns fd and closedir closes both; only when this fails must fd be
    // closed by hand.
    DIR *dir = fdopendir(fd);
    if (!dir) {
        note_failure("read the folder", path, errno);
        close(fd);
        return false;
    }
    bool ok = true;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end.
        // Zeroing it before each call is what tells the two apart.
        errno = 0;
        const dirent *d = readdir(dir);
        if (!d) {
            ok = errno == 0;
            if (!ok)
                note_failure("read the folder", path, errno);
            break;
        }
        // The kind starts as other, so an entry whose status cannot be read is still listed: a
        // copy skips it, while emptying still tries to unlink it.
        directory_entry e{d->d_name, entry_kind::other};
        struct stat st;
        if (fstatat(dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            e.kind = kind_of(st.st_mode);
        out.push_back(std::move(e));
    }
    closedir(dir);
    return ok;
}

// A write may take fewer bytes than asked, so the loop moves on by what was taken. On false, errno
// is still that of the failed write, and copy_bytes reports it.
bool write_all(int fd, const char *data, size_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the bytes of the open file in (named src) to out (named dest).
bool copy_bytes(int in, int out, const std::string &src, const std::string &dest)
{
    std::vector<char> block(copy_block);
    for (;;) {
        ssize_t n = read(in, block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            note_file_error(src.c_str(), false, errno);
            return false;
        }
        if (n == 0)
            return true;
        if (!write_all(out, block.data(), static_cast<size_t>(n))) {
            note_file_error(dest.c_str(), true, errno);
            return false;
        }
    }
}

// The canonical form of an existing directory, or "" when it has none.
std::string canonical_path(const std::string &path)
{
    // With a null buffer realpath allocates the result, which must be released with free. On
    // failure its errno is left for copy_tree to report.
    char *resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out(resolved);
    free(resolved);
    return out;
}

// Both paths must be canonical, as this compares text alone. With outer "/a/b", "/a/b/c" is
// inside, but "/a/bc" is not: the prefix matches, yet the next character is no slash. The root is
// a case of its own because its slash is already part of the prefix. Equal paths count as within.
bool is_within(const std::string &inner, const std::string &outer)
{
    if (inner.compare(0, outer.size(), outer) != 0)
        return false;
    return inner.size() == outer.size() || outer == "/" || inner[outer.size()] == '/';
}

// dest must already exist. A folder met without recursive is passed over and counts as success.
bool copy_entries(const std::string &src, const std::string &dest, bool recursive, int open_flags)
{
    std::vector<directory_entry> entries;
    if (!list_directory(src, open_flags, entries))
        return false;
    for (const directory_entry &e : entries) {
        if (is_dot_entry(e.name))
            continue;
        std::string from, to;
        if (!join_path(src, e.name, from) || !join_path(dest, e.name, to))
            return false;
        bool ok = true;
        switch (e.kind) {
        case entry_kind::regular:
            ok = copy_file(from, to);
            break;
        case entry_kind::link:
            ok = copy_link(from, to);
            break;
        case entry_kind::directory:
            // mkdir refuses an existing name, so a subfolder already present in dest ends the copy
            // here.
            if (recursive)
                ok = make_directory(to) && copy_entries(from, to, true, O_NOFOLLOW);
            break;
        case entry_kind::other:
            break;  // FIFOs, sockets, devices: opening a FIFO would block
        }
        if (!ok)
            return false;
    }
    return true;
}

// Only the listing of this folder decides opened; failed removals do not touch it. Entries read
// before a listing broke off are still removed.
void remove_entries(const std::string &path, bool recursive, int open_flags, bool &opened)
{
    std::vector<directory_entry> entries;
    opened = list_directory(path, open_flags, entries);
    for (const directory_entry &e : entries) {
        if (is_dot_entry(e.name))
            continue;
        std::string full;
        if (!join_path(path, e.name, full))
            continue;
        // unlink acts on a link itself, so what it points to is untouched.
        if (e.kind != entry_kind::directory) {
            remove_file(full);
        } else if (recursive) {
            // rmdir takes only empty folders, so the contents go first. The flag for the subfolder
            // is dropped: if something stayed behind, rmdir fails and the walk goes on.
            bool sub_opened = false;
            remove_entries(full, true, O_NOFOLLOW, sub_opened);
            remove_directory(full);
        }
    }
}

}  // namespace

bool working_directory(std::string &out)
{
    if (!current_directory(out)) {
        note_detail({"Cannot read the current folder: ", std::strerror(errno)});
        return false;
    }
    return fits_host_path(out);
}

bool change_working_directory(const std::string &path)
{
    return fits_host_path(path) && succeeded(change_directory(path.c_str()), "change to the folder", path);
}

bool join_path(const std::string &first, const std::string &second, std::string &out)
{
    // out is overwritten before second is appended, so out must not be the same string as second.
    // Both "a" and "a/" joined with "b" give "a/b"; an empty first gives "/b".
    out = first;
    if (out.empty() || out.back() != '/')
        out += '/';
    out += second;
    return fits_host_path(out);
}

bool read_directory(const std::string &path, std::vector<directory_entry> &out)
{
    // No extra flags: a link named by the caller is followed to its folder.
    return list_directory(path, 0, out);
}

bool make_directory(const std::string &path)
{
    return fits_host_path(path) && succeeded(mkdir(path.c_str(), 0777) == 0, "make the folder", path);
}

bool remove_directory(const std::string &path)
{
    return fits_host_path(path) && succeeded(rmdir(path.c_str()) == 0, "remove the folder", path);
}

bool remove_file(const std::string &path)
{
    return fits_host_path(path) && succeeded(unlink(path.c_str()) == 0, "remove the file", path);
}

bool copy_file(const std::string &src, const std::string &dest)
{
    if (!fits_host_path(src) || !fits_host_path(dest))
        return false;
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        note_file_error(src.c_str(), false, errno);
        return false;
    }
    // Open without truncating first: when both names lead to one file,
    // truncating would destroy the data before it is read.
    int out = open(dest.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (out < 0)
        note_file_error(dest.c_str(), true, errno);
    // From here on failures only clear ok instead of returning, so that both descriptors are
    // closed at the end.
    bool ok = out >= 0;
    struct stat a, b;
    if (ok && (fstat(in, &a) != 0 || fstat(out, &b) != 0)) {
        note_file_error(src.c_str(), false, errno);
        ok = false;
    }
    // Device and inode together identify a file, so hard links and symbolic links to the source
    // are caught as well as equal names.
    if (ok && a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
        note_detail({"Cannot copy ", src, " onto ", dest, ": they are one file"});
        ok = false;
    }
    // Devices and pipes have nothing to truncate.
    if (ok && S_ISREG(b.st_mode) && ftruncate(out, 0) != 0) {
        note_file_error(dest.c_str(), true, errno);
        ok = false;
    }
    if (ok)
        ok = copy_bytes(in, out, src, dest);
    // close can deliver a write error that was held back, so its failure fails the copy. It is
    // noted only if nothing failed earlier, which keeps the first reason.
    if (out >= 0 && close(out) != 0) {
        if (ok)
            note_file_error(dest.c_str(), true, errno);
        ok = false;
    }
    close(in);
    return ok;
}

bool copy_link(const std::string &src, const std::string &dest)
{
    if (!fits_host_path(src) || !fits_host_path(dest))
        return false;
    // readlink adds no terminating null and cuts a long target silently. A result that fills the
    // whole buffer may therefore have been cut and is refused.
    std::string target(PATH_MAX, '\0');
    ssize_t n = readlink(src.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) {
        note_failure("read the link", src, n < 0 ? errno : ENAMETOOLONG);
        return false;
    }
    target.resize(static_cast<size_t>(n));
    if (symlink(target.c_str(), dest.c_str()) == 0)
        return true;
    // Saved because lstat below may overwrite errno. Only an existing link is replaced; a file or
    // folder at dest is left alone and reported with this error.
    const int made_error = errno;
    struct stat st;
    if (made_error != EEXIST || lstat(dest.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        note_failure("make the link", dest, made_error);
        return false;
    }
    if (unlink(dest.c_str()) == 0 && symlink(target.c_str(), dest.c_str()) == 0)
        return true;
    note_failure("make the link", dest, errno);
    return false;
}

bool copy_tree(const std::string &src, const std::string &dest, bool recursive)
{
    if (!fits_host_path(src) || !fits_host_path(dest))
        return false;
    // A flat copy enters no subfolder, so only the recursive one needs the check for a dest inside
    // src.
    if (recursive) {
        const std::string from = canonical_path(src);
        if (from.empty()) {
            note_failure("read the folder", src, errno);
            return false;
        }
        // A dest that cannot be resolved skips the check and is left to the copying itself.
        const std::string to = canonical_path(dest);
        if (!to.empty() && is_within(to, from)) {
            // Copying into itself would never end.
            note_detail({"Cannot copy the folder ", src, " into ", dest, ", which lies inside it"});
            return false;
        }
    }
    return copy_entries(src, dest, recursive, 0);
}

bool empty_directory(const std::string &path, bool recursive)
{
    bool opened = false;
    remove_entries(path, recursive, 0, opened);
    return opened;
}

}  // namespace ril

/*
 * Builds a package by copying the installer, appending each staged file as name, size and data,
 * and closing with the trailer that read_package_index looks for. join_package lists the files and
 * checks that all offsets fit 32 bits before it opens the output, so those refusals leave an
 * existing output untouched. Everything then passes through one buffer whose first write error is
 * kept and checked after the last flush. A failure once the output is open removes it.
 */
#include "core/package_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/entry_name.h"
#include "core/file_io.h"
#include "core/package_index.h"

namespace ril::setup {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t u32_limit = std::numeric_limits<std::uint32_t>::max();

// The entry name of a path relative to the staging folder; empty when the
// installer would refuse it (a "\" inside a file or folder name included, as
// it would split there).
std::string entry_name_of(const fs::path &relative)
{
    std::string name;
    for (const fs::path &part : relative) {
        std::string s = part.string();
        if (s.find('\\') != std::string::npos)
            return {};
        // Joins the parts with the package's separator: "docs/a.txt" becomes "docs\a.txt".
        name += (name.empty() ? "" : "\\") + s;
    }
    return entry_name_is_safe(name) ? name : std::string();
}

// Always false, so a caller can set the message and fail in one return statement.
bool refuse(std::string &error, const std::string &message)
{
    error = message;
    return false;
}

// Output through one large buffer: entry heads and small files cost no
// system call each.
struct package_output {
    int fd;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(1 << 20);
    std::size_t used = 0;
    int write_error = 0;        // errno of the first failed write
};

void flush(package_output &out)
{
    // After a first failure nothing more is written, and the buffer is merely emptied so that put
    // and put_file can run on. write_package looks at the error at the end.
    if (out.write_error == 0 && write_all(out.fd, out.buffer.data(), out.used) != out.used)
        out.write_error = errno ? errno : EIO;
    out.used = 0;
}

void put(package_output &out, const void *bytes, std::size_t size)
{
    const auto *p = static_cast<const unsigned char *>(bytes);
    while (size > 0) {
        // Flushes only when more bytes are waiting, so a buffer just filled stays unwritten until
        // the next put, put_file or the final flush.
        if (out.used == out.buffer.size())
            flush(out);
        std::size_t n = std::min(size, out.buffer.size() - out.used);
        std::memcpy(out.buffer.data() + out.used, p, n);
        out.used += n;
        p += n;
        size -= n;
    }
}

// Appends exactly size bytes of the file at path; false when it cannot be
// read or its size changed since it was listed.
bool put_file(package_output &out, const std::string &path, std::uint64_t size)
{
    unique_fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return false;
    std::uint64_t done = 0;
    for (;;) {
        if (out.used == out.buffer.size())
            flush(out);
        std::size_t room = out.buffer.size() - out.used;
        // Reads straight into the free part of the output buffer, which saves a copy.
        std::size_t n = read_at(in.get(), out.buffer.data() + out.used, room, done);
        out.used += n;
        done += n;
        // A short read means the end of the file or an error. A file that exactly fills the room
        // takes one more round, which reads nothing.
        if (n < room)
            break;
    }
    // Catches a file that shrank, grew or failed midway; its bytes may already be in the output by
    // then, so the caller has to discard the whole package.
    return done == size;
}

void put_u32(package_output &out, std::uint32_t value)
{
    unsigned char bytes[4];
    put_u32le(bytes, value);
    put(out, bytes, sizeof bytes);
}

bool write_package(int out_fd, const std::string &installer, const std::vector<staged_file> &files,
                   std::uint32_t first, std::uint32_t total, std::string &error)
{
    package_output out{out_fd};
    // first is both the installer's length and the offset of the first entry, so an installer of
    // another length would make the trailer point to the wrong byte.
    if (!put_file(out, installer, first))
        return refuse(error, "cannot read " + installer);
    for (const staged_file &f : files) {
        // The extra byte is the NUL that c_str() guarantees; the reader finds the end of the name
        // by it.
        put(out, f.name.c_str(), f.name.size() + 1);
        put_u32(out, static_cast<std::uint32_t>(f.size));
        if (!put_file(out, f.path, f.size))
            return refuse(error, "cannot read " + f.path + " (or it changed while packing)");
    }
    // The order matters: the reader takes the sum at byte 0 of the trailer, the first-entry offset
    // at 4 and the magic number at 8.
    put_u32(out, total);
    put_u32(out, first);
    put_u32(out, package_magic);
    flush(out);
    if (out.write_error != 0)
        return refuse(error, std::string("cannot write the package: ") + std::strerror(out.write_error));
    return true;
}

}  // namespace

bool list_staged_files(const std::string &folder, std::vector<staged_file> &files, std::string &error)
{
    files.clear();
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec)
        return refuse(error, "cannot read the staging folder " + folder + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec)
            return refuse(error, "cannot read the staging folder " + folder + ": " + ec.message());
        // Looks at the link itself and not at what it points to, so a symbolic link, even to a
        // folder, reaches the regular-file test below and is refused.
        fs::file_status st = it->symlink_status();
        if (fs::is_directory(st))
            continue;
        std::string path = it->path().string();
        if (!fs::is_regular_file(st))
            return refuse(error, path + " is neither a regular file nor a folder");
        std::string name = entry_name_of(it->path().lexically_relative(folder));
        if (name.empty())
            return refuse(error, path + ": the installer refuses this name");
        std::uint64_t size = fs::file_size(it->path(), ec);
        // An entry stores its size as a u32, so 4294967295 bytes is the largest that fits.
        if (ec || size > u32_limit)
            return refuse(error, path + ": a file of 4 GiB or more cannot be packed");
        files.push_back(staged_file{name, path, size});
    }
    if (files.empty())
        return refuse(error, "the staging folder " + folder + " holds no file");
    // Directory order is unspecified; sorting by name gives the same entry order for the same set
    // of files.
    std::sort(files.begin(), files.end(),
              [](const staged_file &a, const staged_file &b) { return a.name < b.name; });
    return true;
}

bool join_package(const std::string &installer, const std::string &folder, const std::string &out,
                  std::string &error)
{
    std::vector<staged_file> files;
    if (!list_staged_files(folder, files, error))
        return false;
    struct stat st;
    if (::stat(installer.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(error, "cannot read the installer " + installer);
    std::uint64_t first = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t total = 0, end = first + trailer_bytes;
    for (const staged_file &f : files) {
        total += f.size;
        // Name, NUL, four size bytes and data. An installer of 1000 bytes with one 10-byte file
        // "a.txt" ends at 1000 + 12 + 5 + 1 + 4 + 10 = 1032.
        end += f.name.size() + 1 + 4 + f.size;
    }
    // Since end includes both first and total, this check also makes the casts to 32 bits below
    // lossless.
    if (end > u32_limit)
        return refuse(error, "the package would reach past 4 GiB: its offsets do not fit 32 bits");

    struct stat out_st;
    // Device and inode identify the file itself, so another spelling of the path or a link to the
    // installer is caught too. This has to come before the open, whose O_TRUNC would empty the
    // installer.
    if (::stat(out.c_str(), &out_st) == 0 && out_st.st_dev == st.st_dev && out_st.st_ino == st.st_ino)
        return refuse(error, "the package cannot replace the installer it is made from: name another out");

    // A newly made package takes the installer's permission bits, less the umask, so it can stay
    // executable.
    unique_fd fd(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777));
    if (!fd.valid())
        return refuse(error, "cannot create " + out + ": " + std::strerror(errno));
    bool written = write_package(fd.get(), installer, files, static_cast<std::uint32_t>(first),
                                 static_cast<std::uint32_t>(total), error);
    // reset stands first so that the descriptor is closed in either case; a close error is
    // reported only when no earlier error has set the message.
    if (!fd.reset() && written)
        written = refuse(error, "cannot write the package " + out);
    if (!written)
        ::unlink(out.c_str());
    return written;
}

}  // namespace ril::setup

/*
 * Gives the tests scratch folders, hand-made packages, snapshots of folder trees and a way to run
 * programs. raw_package collects entries in memory and adds an end record only when file() is
 * called, so one object can yield both sound and broken packages. FifoRescue runs a thread that
 * frees a writer stuck on a FIFO; its destructor stops the thread through going_ and waits for it.
 */
#include "setup_fixtures.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "core/file_io.h"
#include "core/package_index.h"

extern char **environ;

namespace ril::setup::testing {

namespace fs = std::filesystem;

Scratch::Scratch()
{
    std::string pattern = (fs::temp_directory_path() / "ril-setup-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // Resolves links in the temporary folder's own path, so that paths compare equal to ones the
    // system reports.
    path_ = fs::canonical(pattern).string();
}

Scratch::~Scratch()
{
    // With an error code remove_all() does not throw on a file system error, which in a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string Scratch::write(const std::string &name, const std::string &bytes) const
{
    fs::path p = file(name);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FifoRescue::FifoRescue(std::string path, int delay_ms) : path_(std::move(path))
{
    // Started in the body, when all members the thread uses have been constructed.
    thread_ = std::thread(&FifoRescue::watch, this, delay_ms);
}

FifoRescue::~FifoRescue()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        going_ = true;
    }
    gone_.notify_all();
    thread_.join();
}

void FifoRescue::watch(int delay_ms)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (gone_.wait_for(lock, std::chrono::milliseconds(delay_ms), [this] { return going_; }))
            return;
    }
    // Opening a FIFO for reading with O_NONBLOCK succeeds at once, and it releases a writer that
    // is blocked in its own open().
    unique_fd reader(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!reader.valid() || ::fstat(reader.get(), &st) != 0 || !S_ISFIFO(st.st_mode))
        return;
    rescued_ = true;
    // Held open until the object goes: a writer never meets a FIFO without
    // a reader (and its SIGPIPE).
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (going_)
                return;
        }
        pollfd p{reader.get(), POLLIN, 0};
        char buffer[4096];
        // Reading empties the pipe, so the writer does not block on a full one. Without a writer
        // poll() can return at once and read() gives 0; the sleep keeps that from becoming a busy
        // loop.
        if (::poll(&p, 1, 20) > 0 && ::read(reader.get(), buffer, sizeof buffer) == 0)
            ::usleep(20000);  // no writer at the moment
    }
}

raw_package::raw_package(const std::string &executable)
    : bytes(executable), first(static_cast<std::uint32_t>(executable.size()))
{
}

raw_package &raw_package::entry(const std::string &name, const std::string &data)
{
    return entry_sized(name, static_cast<std::uint32_t>(data.size()), data);
}

// The size is written as claimed, even if data has another length, and sum follows the claim.
raw_package &raw_package::entry_sized(const std::string &name, std::uint32_t size, const std::string &data)
{
    unsigned char field[4];
    put_u32le(field, size);
    bytes += name;
    // A char, because appending the literal "\0" would add nothing.
    bytes += '\0';
    bytes.append(reinterpret_cast<const char *>(field), sizeof field);
    bytes += data;
    sum += size;
    return *this;
}

std::string raw_package::file() const { return file(sum, first, package_magic); }

std::string raw_package::file(std::uint32_t total, std::uint32_t first_offset, std::uint32_t magic) const
{
    unsigned char trailer[12];
    put_u32le(trailer, total);
    put_u32le(trailer + 4, first_offset);
    put_u32le(trailer + 8, magic);
    return bytes + std::string(reinterpret_cast<const char *>(trailer), sizeof trailer);
}

std::map<std::string, tree_file> tree_below(const std::string &root)
{
    std::map<std::string, tree_file> tree;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        struct stat st;
        if (lstat(entry.path().c_str(), &st) != 0)
            throw std::runtime_error("lstat failed");
        std::string name = entry.path().lexically_relative(root).string();
        if (S_ISDIR(st.st_mode))
            name += "/";
        // Only regular files are read: opening a FIFO here could block, and a link is recorded
        // without its target's bytes.
        std::string bytes = S_ISREG(st.st_mode) ? read_file(entry.path()) : std::string();
        tree[name] = tree_file{bytes, st.st_mode & 07777};
    }
    return tree;
}

std::map<std::string, tree_file> installed_tree(const std::string &stage)
{
    std::map<std::string, tree_file> tree = tree_below(stage);
    // rfind() with position 0 can match only at the start, so this asks whether the file begins
    // with the ELF magic.
    for (auto &[name, file] : tree)
        file.mode = name.back() == '/' || file.bytes.rfind("\x7f" "ELF", 0) == 0 ? 0755 : 0644;
    return tree;
}

int run_program(const std::string &program, const std::initializer_list<std::string> &args)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    // The pointers lead into the strings in words, which must not change or move until the program
    // is spawned.
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A program killed by a signal also gives -1, so a crash is not mistaken for an exit status a
    // test expects.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace ril::setup::testing

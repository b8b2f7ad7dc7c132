// Scratch folders, hand-made packages and file trees for the setup tests.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace ril::setup::testing {

// A temporary folder, removed with everything in it when the object goes.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes a file (folders on the way made); answers its path.
    std::string write(const std::string &name, const std::string &bytes) const;

private:
    std::string path_;
};

std::string read_file(const std::string &path);

// The way out of a FIFO that the code under test opens for writing, which
// waits for a reader for ever: unless the object goes first, after the delay
// it opens the path for reading and reads whatever comes until it goes.
// rescued() tells whether it had to, that is whether the code waited.
class FifoRescue {
public:
    explicit FifoRescue(std::string path, int delay_ms = 2000);
    ~FifoRescue();
    FifoRescue(const FifoRescue &) = delete;
    FifoRescue &operator=(const FifoRescue &) = delete;

    bool rescued() const { return rescued_; }

private:
    void watch(int delay_ms);

    std::string path_;
    std::mutex mutex_;
    std::condition_variable gone_;
    bool going_ = false;
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

// The bytes of an installer with a package: the executable, then entries
// written as given, then a trailer.
struct raw_package {
    std::string bytes;
    std::uint32_t first;        // the executable's length
    std::uint32_t sum = 0;      // of the sizes written

    explicit raw_package(const std::string &executable = "#!an installer that is not one\n");
    raw_package &entry(const std::string &name, const std::string &data);
    // An entry whose size field says size, whatever data follows.
    raw_package &entry_sized(const std::string &name, std::uint32_t size, const std::string &data);
    // With a trailer of the sum, the first-entry offset and the magic.
    std::string file() const;
    std::string file(std::uint32_t total, std::uint32_t first_offset, std::uint32_t magic) const;
};

struct tree_file {
    std::string bytes;
    mode_t mode;                // permission bits
    bool operator==(const tree_file &) const = default;
};

// Every file and folder below root by its relative path ("/" between
// folders); a folder's path ends with "/" and its text is empty.
std::map<std::string, tree_file> tree_below(const std::string &root);

// The tree an install of the staged folder gives: every file byte for byte,
// programs (ELF files) and folders 0755, other files 0644.
std::map<std::string, tree_file> installed_tree(const std::string &stage);

// Runs a program with its arguments and answers its exit status (-1 when it
// did not exit).
int run_program(const std::string &program, const std::initializer_list<std::string> &args);

}  // namespace ril::setup::testing

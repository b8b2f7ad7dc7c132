// File descriptors and whole reads and writes, shared by the index reader, the
// copy step, the settings writer and the packer.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ril::setup {

// Owns one file descriptor and closes it when it goes.
class unique_fd {
public:
    unique_fd() = default;
    explicit unique_fd(int fd) : fd_(fd) {}
    ~unique_fd() { reset(); }
    unique_fd(unique_fd &&other) noexcept : fd_(other.release()) {}
    unique_fd &operator=(unique_fd &&other) noexcept;
    unique_fd(const unique_fd &) = delete;
    unique_fd &operator=(const unique_fd &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes the descriptor; false when close() reports an error (a write that
    // failed late, on a full disk).
    bool reset(int fd = -1);

private:
    int fd_ = -1;
};

// Reads up to size bytes at offset; answers the bytes read (fewer only at the
// end of the file or on an error).
std::size_t read_at(int fd, void *buffer, std::size_t size, std::uint64_t offset);

// Writes all size bytes; answers the bytes written (fewer only on an error).
std::size_t write_all(int fd, const void *buffer, std::size_t size);

// A new regular file in the folder dir, open for writing, under a temporary
// name of its own that *name receives. It is always made anew (O_EXCL), so
// nothing planted under that name, a link or a FIFO, is ever opened. An
// invalid descriptor when none can be made.
unique_fd create_temporary_file(int dir, mode_t mode, std::string *name);

// Renames the temporary file over leaf in dir: whatever had that name, a
// file, a link of either kind or a FIFO, loses the name and is never written
// through. False when the rename fails (leaf is a folder); the temporary file
// is removed then.
bool replace_with_temporary(int dir, const std::string &temporary, const std::string &leaf);

// Whether dir holds a folder named leaf (not following a link).
bool is_folder_at(int dir, const std::string &leaf);

// The unsigned 32-bit little-endian number at p, and its bytes.
std::uint32_t get_u32le(const unsigned char *p);
void put_u32le(unsigned char *p, std::uint32_t value);

}  // namespace ril::setup

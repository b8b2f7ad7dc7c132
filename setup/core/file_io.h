// File descriptors and whole reads and writes, shared by the index reader, the
// copy step, the settings writer and the packer.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The unsigned 32-bit little-endian number at p, and its bytes.
std::uint32_t get_u32le(const unsigned char *p);
void put_u32le(unsigned char *p, std::uint32_t value);

}  // namespace ril::setup

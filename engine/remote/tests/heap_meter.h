// What a piece of code makes the heap hold, measured by the sanitizer's
// allocation hooks: every live block counts its bytes and the 16 bytes of
// its header, so a million one-byte blocks weigh what they cost, not a
// megabyte. Blocks made and freed by other threads meanwhile count too.
#pragma once

#include <cstdint>

namespace ril {

class heap_meter {
public:
    // Starts measuring; only one meter runs at a time.
    heap_meter();
    ~heap_meter();
    heap_meter(const heap_meter &) = delete;
    heap_meter &operator=(const heap_meter &) = delete;

    // Whether the build can measure (an AddressSanitizer build).
    static bool available();
    // The most the heap held beyond what it held at the start.
    int64_t peak() const;
    // What it holds now beyond the start.
    int64_t held() const;
};

}  // namespace ril

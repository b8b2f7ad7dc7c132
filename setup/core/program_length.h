// The length of the program at the start of the installer's executable, as
// its own headers give it: where an appended package begins, known even
// when the package's end record is missing.
#pragma once

#include <cstdint>

namespace ril::setup {

// The end of the last header table, section or segment that the ELF headers
// at the start of the file place in it (the end of the program, not of the
// file). 0 when the file does not begin with a little-endian ELF header of
// 32 or 64 bits or that header cannot be read.
std::uint64_t program_length(int fd);

}  // namespace ril::setup

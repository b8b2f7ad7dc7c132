#include "core/program_length.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/file_io.h"

namespace ril::setup {

namespace {

// Where the fields this reader needs lie in each width's headers.
struct elf_layout {
    std::size_t header_bytes;
    std::size_t phoff, shoff, phentsize, phnum, shentsize, shnum;   // in the file header
    std::size_t p_offset, p_filesz, p_bytes;                        // in a program header
    std::size_t sh_type, sh_offset, sh_size, sh_bytes;              // in a section header
    std::size_t word;                                               // 4 or 8
};

constexpr elf_layout elf32{52, 0x1C, 0x20, 0x2A, 0x2C, 0x2E, 0x30, 4, 0x10, 32, 4, 0x10, 0x14, 40, 4};
constexpr elf_layout elf64{64, 0x20, 0x28, 0x36, 0x38, 0x3A, 0x3C, 8, 0x20, 56, 4, 0x18, 0x20, 64, 8};

constexpr std::uint32_t section_without_bytes = 8;   // SHT_NOBITS
// Tables larger than this are not read: their end alone counts.
constexpr std::uint64_t table_read_limit = 1 << 20;

std::uint64_t get_u16le(const unsigned char *p) { return p[0] | std::uint64_t(p[1]) << 8; }

std::uint64_t get_word(const unsigned char *p, std::size_t word)
{
    std::uint64_t value = get_u32le(p);
    if (word == 8)
        value |= std::uint64_t(get_u32le(p + 4)) << 32;
    return value;
}

// offset + size, saturated: a header that points past any file never wraps.
std::uint64_t end_of(std::uint64_t offset, std::uint64_t size)
{
    return offset > UINT64_MAX - size ? UINT64_MAX : offset + size;
}

// The end of the table's last entry, and of what its entries place in the
// file when the table can be read (offset and size fields at the given
// places; entries of the skipped type place nothing).
std::uint64_t table_end(int fd, std::uint64_t offset, std::uint64_t count, std::uint64_t entry_bytes,
                        std::size_t at_offset, std::size_t at_size, std::size_t word,
                        std::size_t at_type, bool skip_nobits)
{
    if (count == 0)
        return 0;
    if (count > UINT64_MAX / entry_bytes)
        return UINT64_MAX;
    const std::uint64_t bytes = count * entry_bytes;
    std::uint64_t end = end_of(offset, bytes);
    if (bytes > table_read_limit)
        return end;
    std::vector<unsigned char> table(static_cast<std::size_t>(bytes));
    if (read_at(fd, table.data(), table.size(), offset) != table.size())
        return end;
    for (std::uint64_t i = 0; i < count; i++) {
        const unsigned char *e = table.data() + i * entry_bytes;
        if (skip_nobits && get_u32le(e + at_type) == section_without_bytes)
            continue;
        end = std::max(end, end_of(get_word(e + at_offset, word), get_word(e + at_size, word)));
    }
    return end;
}

}  // namespace

std::uint64_t program_length(int fd)
{
    unsigned char h[64];
    if (read_at(fd, h, 16, 0) != 16 || std::memcmp(h, "\x7f" "ELF", 4) != 0 || h[5] != 1)
        return 0;
    const elf_layout *l = h[4] == 1 ? &elf32 : h[4] == 2 ? &elf64 : nullptr;
    if (!l || read_at(fd, h, l->header_bytes, 0) != l->header_bytes)
        return 0;
    const std::uint64_t phentsize = get_u16le(h + l->phentsize), shentsize = get_u16le(h + l->shentsize);
    std::uint64_t phnum = get_u16le(h + l->phnum), shnum = get_u16le(h + l->shnum);
    const std::uint64_t phoff = get_word(h + l->phoff, l->word), shoff = get_word(h + l->shoff, l->word);
    if ((phnum > 0 && phentsize < l->p_bytes) || (shoff != 0 && shentsize < l->sh_bytes))
        return 0;
    // Many sections: the first section header holds their number.
    unsigned char first[64];
    if (shoff != 0 && shnum == 0)
        shnum = read_at(fd, first, l->sh_bytes, shoff) == l->sh_bytes ? get_word(first + l->sh_size, l->word) : 1;
    if (shoff == 0)
        shnum = 0;
    std::uint64_t end = l->header_bytes;
    end = std::max(end, table_end(fd, phoff, phnum, phentsize, l->p_offset, l->p_filesz, l->word, 0, false));
    end = std::max(end, table_end(fd, shoff, shnum, shentsize, l->sh_offset, l->sh_size, l->word, l->sh_type, true));
    return end;
}

}  // namespace ril::setup

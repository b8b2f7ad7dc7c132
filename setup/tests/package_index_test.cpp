/*
 * Builds packages byte by byte, lets the reader index them and compares status, entries and
 * messages exactly. raw_package lays out the bytes, index_of() puts them in a scratch file and has
 * read_package_index() fill a package_index, and package_message() turns that index into the text
 * for the user. The functions that judge and print names are also called directly. Where the end
 * record is missing, tiny_program() supplies a program whose headers give its length, so that the
 * reader can tell where the entries begin.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/entry_name.h"
#include "core/file_io.h"
#include "core/package_index.h"
#include "core/program_length.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::raw_package;
using testing::Scratch;

// count components of `each` bytes, joined by "\".
std::string long_name(int count, std::size_t each)
{
    // The separators count too: the length is count * each + count - 1, so long_name(16, 255) is
    // 16 * 255 + 15 = 4095 bytes.
    std::string name(each, 'c');
    for (int i = 1; i < count; i++)
        name += "\\" + std::string(each, 'c');
    return name;
}

// The reader takes a descriptor, so the bytes go through a real file. That file is gone once this
// returns: callers can compare the offsets in the index, but not read through them.
package_status index_of(const std::string &bytes, package_index &index)
{
    Scratch scratch;
    unique_fd fd(::open(scratch.write("installer", bytes).c_str(), O_RDONLY | O_CLOEXEC));
    return read_package_index(fd.get(), index);
}

TEST(PackageIndex, OneEntryHasItsDataTenBytesPastTheFirstEntry)
{
    raw_package p;
    p.entry("a.txt", "xyz");
    package_index index;
    ASSERT_EQ(package_status::ok, index_of(p.file(), index));
    EXPECT_EQ(3u, index.total);
    ASSERT_EQ(1u, index.entries.size());
    const package_entry &e = index.entries[0];
    EXPECT_EQ("a.txt", e.name);
    // An entry is its name, a NUL, a four-byte size and the data, so the data of a.txt begins 5 +
    // 1 + 4 = 10 bytes after the entry.
    EXPECT_EQ(p.first + 10u, e.data_offset);
    EXPECT_EQ(3u, e.size);
    EXPECT_EQ(3u, e.remaining);
}

// Zero-size entries, trailing ones too, and a package whose total is 0 are
// indexed whole: the entries end where the trailer begins.
TEST(PackageIndex, EntriesAreReadUpToTheTrailer)
{
    raw_package p;
    // The total of 70000 is already reached after the second entry. A reader that stopped there
    // would miss the two empty ones behind it.
    p.entry("first", "").entry("dir\\data.bin", std::string(70000, 'd')).entry("dir\\last", "").entry("z", "");
    package_index index;
    ASSERT_EQ(package_status::ok, index_of(p.file(), index));
    ASSERT_EQ(4u, index.entries.size());
    EXPECT_EQ(70000u, index.total);
    std::uint64_t pos = p.first;
    for (const package_entry &e : index.entries) {
        EXPECT_EQ(pos + e.name.size() + 5, e.data_offset) << e.name;
        pos = e.data_offset + e.size;
    }
    EXPECT_EQ("z", index.entries.back().name);

    raw_package empty;
    empty.entry("a", "").entry("b", "");
    ASSERT_EQ(package_status::ok, index_of(empty.file(), index));
    EXPECT_EQ(2u, index.entries.size());
    EXPECT_EQ(0u, index.total);
}

// A refused package says what is wrong with it, naming the entry at fault.
TEST(PackageIndex, BrokenPackagesAreRefused)
{
    raw_package one;
    one.entry("a.txt", "xyz");
    const std::uint32_t trailer_at = static_cast<std::uint32_t>(one.bytes.size());
    raw_package no_nul;
    // The total of 0 given below puts four zero bytes right behind this name, so a search for the
    // NUL that ran on into the end record would find one.
    no_nul.bytes += "name-without-its-end";
    raw_package cut_size;
    // The name, its NUL and two of the four size bytes. The length is given because the literal
    // would otherwise stop at its first NUL.
    cut_size.bytes += std::string("abc\0\3\0", 6);
    raw_package over_limit;
    over_limit.entry("first", "1").entry(std::string(5000, 'n'), "x");
    raw_package unsafe;
    unsafe.entry("dir\\ok", "1").entry("dir\\..\\..\\etc\\passwd", "x");

    // Entry b claims 4 bytes and has 3, yet the total agrees with the claims, 1 + 4 = 5, because
    // entry_sized() adds the claimed size; the fault shows in the entry's bounds and not in the
    // sum. The positions in the messages come from the 31 bytes before the first entry and the 5 +
    // 1 + 4 + 3 = 13 of a.txt, which put the end record at 44.
    struct broken {
        const char *what;
        std::string bytes;
        package_status status;
        std::string fault;
    } cases[] = {
        {"an empty file", "", package_status::corrupted,
         "it is only 0 bytes long, shorter than a package's end record (12 bytes)"},
        {"eleven bytes", std::string(11, '\0'), package_status::corrupted,
         "it is only 11 bytes long, shorter than a package's end record (12 bytes)"},
        {"a program without a package", std::string(100, 'p'), package_status::not_found, ""},
        {"another magic", one.file(3, one.first, 0x40302011), package_status::not_found, ""},
        {"a total above the sum", one.file(4, one.first, package_magic), package_status::corrupted,
         "its files hold 3 bytes together, but its end record says 4"},
        {"a total below the sum", one.file(2, one.first, package_magic), package_status::corrupted,
         "its files hold 3 bytes together, but its end record says 2"},
        {"no entry", raw_package().file(), package_status::corrupted,
         "its package's end record puts the first entry at byte 31, but the end record itself begins at byte 31, "
         "so the package holds no file"},
        {"a first entry beyond the trailer", one.file(3, trailer_at + 1, package_magic), package_status::corrupted,
         "its package's end record puts the first entry at byte 45, but the end record itself begins at byte 44, "
         "so the package holds no file"},
        {"a size past the trailer", raw_package().entry("a", "1").entry_sized("b", 4, "xyz").file(),
         package_status::corrupted, "b holds 4 bytes by its size, but only 3 are left before the package's end record"},
        {"a name that runs into the trailer", no_nul.file(0, no_nul.first, package_magic), package_status::corrupted,
         "the name of the first entry runs into the package's end record"},
        {"a size field cut by the trailer", cut_size.file(0, cut_size.first, package_magic), package_status::corrupted,
         "the size of abc runs into the package's end record"},
        {"a name over the read limit", over_limit.file(), package_status::corrupted,
         "the name of the entry after first is longer than 4095 bytes"},
        {"a name that leaves the target", unsafe.file(), package_status::corrupted,
         "the name \"dir/../../etc/passwd\" of the entry after dir/ok has \"..\" in it, which leads out of the "
         "install folder"},
    };
    for (const broken &c : cases) {
        package_index index;
        EXPECT_EQ(c.status, index_of(c.bytes, index)) << c.what;
        // Some cases fail only after a good entry was read. It must not stay in the index, or a
        // caller could install part of a refused package.
        EXPECT_TRUE(index.entries.empty()) << c.what;
        EXPECT_EQ(c.fault, index.fault) << c.what;
        if (c.status == package_status::corrupted) {
            EXPECT_EQ("Install program is corrupted: " + c.fault, package_message(c.status, index)) << c.what;
        }
    }
    EXPECT_EQ("Install package not found (please run pakjoin.exe prior running install)",
              package_message(package_status::not_found, package_index{}));
}

// A name that would leave the target folder spoils the whole package before
// anything is written; the packer refuses the same names.
TEST(PackageIndex, NamesThatLeaveTheTargetAreRefused)
{
    // The last two are one byte over a limit: a component of 256 bytes, and 17 * 240 + 16 = 4096
    // bytes in all with every component below 255. A drive is refused when it is the whole name or
    // a separator follows it.
    const std::string refused[] = {
        "..\\x", "a\\..\\..\\x", "\\x", "/x", "C:\\x", "z:", "a\\\\x", "a/../x", ".\\x", "a\\.\\x",
        "a\\", "", std::string(5000, 'n'), "a\\" + std::string(256, 'c'), long_name(17, 240),
    };
    for (const std::string &name : refused) {
        EXPECT_FALSE(entry_name_is_safe(name)) << name;
        raw_package p;
        // A good entry goes first, so the check has to reach the names after it.
        p.entry("good.txt", "ok").entry(name, "x");
        package_index index;
        EXPECT_EQ(package_status::corrupted, index_of(p.file(), index)) << name;
    }
    // Several of these come close to a refused name: C:x has no separator after the drive, dir\C:
    // has it in second place, and ..x and ... contain dots without being . or .. themselves.
    const std::string accepted[] = {
        "x", "a\\b\\c.txt", "a/b", "C:x", "dir\\C:", "..x", "a..b\\...", long_name(16, 255),
    };
    for (const std::string &name : accepted) {
        EXPECT_TRUE(entry_name_is_safe(name)) << name;
        raw_package p;
        p.entry(name, "x");
        package_index index;
        EXPECT_EQ(package_status::ok, index_of(p.file(), index)) << name;
    }
    EXPECT_EQ("a/b/c.txt", shown_name("a\\b\\c.txt"));

    // An acceptable name gives an empty text. The name of 5000 bytes also has a component over 255
    // bytes, but its whole length is what gets reported.
    const std::pair<std::string, std::string> faults[] = {
        {"", "is empty"},
        {"\\x", "begins with a folder separator"},
        {"c:\\x", "begins with the drive \"c:\""},
        {"a\\\\x", "has an empty folder or file name in it"},
        {"a\\", "has an empty folder or file name in it"},
        {"a/../x", "has \"..\" in it, which leads out of the install folder"},
        {"a\\.", "has \".\" as a folder or file name"},
        {"a\\" + std::string(256, 'c'), "has a folder or file name longer than 255 bytes"},
        {std::string(5000, 'n'), "is 4096 bytes or longer"},
        {"a\\b", ""},
    };
    for (const auto &[name, fault] : faults)
        EXPECT_EQ(fault, entry_name_fault(name)) << name;
    // Names are quoted with control characters shown and at most 100 bytes.
    EXPECT_EQ("a/b\\x0a\\x7fc", printable_name(std::string("a\\b\n\x7f" "c")));
    EXPECT_EQ(std::string(100, 'n') + "...", printable_name(std::string(101, 'n')));
}

// Two entries that would be installed on one path spoil the package: the
// second would replace the first, or find a file where its folder goes. The
// message names the path.
TEST(PackageIndex, EntriesOnOnePathAreRefused)
{
    // The path is written with / whichever separator the entries used. Where a file meets a folder
    // it is the shorter name: d\e\f needs a folder at d/e, where d\e would be a file.
    struct clash {
        const char *what;
        std::vector<std::string> names;
        std::string path;
    } clashes[] = {
        {"one name twice", {"a.txt", "b", "a.txt"}, "a.txt"},
        {"one name twice in a folder", {"d\\x", "d\\y", "d\\x"}, "d/x"},
        {"both separators", {"d\\e\\x", "d/e\\x"}, "d/e/x"},
        {"a file, then a folder of its name", {"a", "a\\b"}, "a"},
        {"a folder, then a file of its name", {"d\\e\\f", "d\\e"}, "d/e"},
    };
    for (const clash &c : clashes) {
        raw_package p;
        for (const std::string &name : c.names)
            p.entry(name, "x");
        package_index index;
        EXPECT_EQ(package_status::name_clash, index_of(p.file(), index)) << c.what;
        EXPECT_TRUE(index.entries.empty()) << c.what;
        EXPECT_EQ(c.path, index.clash) << c.what;
    }
    package_index clashed;
    clashed.clash = "d/e";
    EXPECT_EQ("Install program is corrupted: more than one of its files would be installed as d/e",
              package_message(package_status::name_clash, clashed));

    // Names that only look alike keep paths of their own.
    raw_package apart;
    // Case counts, so A and a differ. The names a.txt, ab and a-b begin with a but have no
    // separator after it, and two files may share the folder d although their separators differ.
    apart.entry("A", "1").entry("a", "2").entry("a.txt", "3").entry("ab\\c", "4").entry("a-b\\c", "5")
        .entry("d\\x", "6").entry("d/y", "7").entry("d\\D\\x", "8");
    package_index index;
    EXPECT_EQ(package_status::ok, index_of(apart.file(), index));
    EXPECT_EQ(8u, index.entries.size());
    EXPECT_TRUE(index.clash.empty());
}

// A made-up program of 32 or 64 bits: its ELF header, 16 bytes of code, the
// section headers of a null section, the code and a section without bytes
// (said to lie past the file, which counts for nothing), and one program
// header. Answers the program and its length.
std::pair<std::string, std::uint64_t> tiny_program(int bits)
{
    const bool wide = bits == 64;
    const std::size_t header = wide ? 64 : 52, word = wide ? 8 : 4;
    const std::size_t sh_bytes = wide ? 64 : 40, ph_bytes = wide ? 56 : 32;
    // For 64 bits the section headers begin at 64 + 16 = 80 and the program header at 80 + 3 * 64
    // = 272, 328 bytes in all; for 32 bits it is 68, 188 and 220.
    const std::size_t shoff = header + 16, phoff = shoff + 3 * sh_bytes;
    std::string p(phoff + ph_bytes, '\0');
    auto put = [&](std::size_t at, std::uint64_t value, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; i++)
            p[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
    };
    // Seven bytes replace seven, so no offset moves: the magic, the class, the little-endian mark
    // that put() follows, and the version. The literal is split because E is a hex digit and would
    // be read into the \x7f.
    p.replace(0, 7, std::string("\x7f" "ELF") + char(wide ? 2 : 1) + '\1' + '\1');
    put(wide ? 0x20 : 0x1C, phoff, word);
    put(wide ? 0x28 : 0x20, shoff, word);
    put(wide ? 0x36 : 0x2A, ph_bytes, 2);
    put(wide ? 0x38 : 0x2C, 1, 2);
    put(wide ? 0x3A : 0x2E, sh_bytes, 2);
    put(wide ? 0x3C : 0x30, 3, 2);
    const std::size_t code = shoff + sh_bytes, nobits = shoff + 2 * sh_bytes;
    put(code + 4, 1, 4);
    put(code + (wide ? 0x18 : 0x10), header, word);
    put(code + (wide ? 0x20 : 0x14), 16, word);
    // Type 8 is SHT_NOBITS, which takes no room in the file whatever its offset and size say. If
    // it were counted, the program would seem to end at 2 MiB.
    put(nobits + 4, 8, 4);
    put(nobits + (wide ? 0x18 : 0x10), 1 << 20, word);
    put(nobits + (wide ? 0x20 : 0x14), 1 << 20, word);
    put(phoff + (wide ? 0x20 : 0x10), phoff, word);   // a segment up to its own header
    // The program header table comes last, and neither the code nor the segment reaches its end,
    // so the length is right only if the table itself is counted.
    return {p, p.size()};
}

// A package whose end is missing, the installer file having been cut short,
// says where it breaks off and what is missing; only a program followed by
// nothing (or by no entry at all) has no package. The program's own headers
// tell where the package begins.
TEST(PackageIndex, ACutPackageSaysWhereItBreaksOff)
{
    for (int bits : {32, 64}) {
        const auto [program, length] = tiny_program(bits);
        Scratch scratch;
        unique_fd fd(::open(scratch.write("program", program).c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_EQ(length, program_length(fd.get())) << bits;

        raw_package p(program);
        p.entry("readme.txt", "hello").entry("data\\big.bin", std::string(5000, 'b')).entry("z", "");
        const std::string whole = p.file();
        // The entry before it takes 10 + 1 bytes for the name, 4 for the size and 5 of data. From
        // big on, the name and its NUL fill 13 bytes and the size 4, so big + 14 is inside the
        // size and the data begins at big + 17.
        const std::size_t big = length + 11 + 4 + 5;   // where data\big.bin begins
        const std::string rest = ", any files after it and the package's end record are missing";
        // The last two cuts leave 5 and 11 bytes of the end record. Its total, 5005, is stored as
        // 8d 13 00 00, which could pass for a short name and its NUL, but has to be recognized as
        // the record and not reported as one more entry.
        const std::pair<std::size_t, std::string> cuts[] = {
            {length - 10, "it breaks off 10 bytes before the end of the installer program itself; the whole "
                          "package is missing"},
            {length + 4, "it breaks off inside the name of the first entry; that entry" + rest},
            {big + 4, "it breaks off inside the name of the entry after readme.txt; that entry" + rest},
            {big + 14, "it breaks off inside the size of data/big.bin; the data of data/big.bin" + rest},
            {big + 17 + 1000,
             "it breaks off after 1000 of the 5000 bytes of data/big.bin; the rest of data/big.bin" + rest},
            {big + 17 + 5000, "it breaks off after data/big.bin; any files after it and the package's end record "
                              "are missing"},
            {whole.size() - 12, "it breaks off after z; any files after it and the package's end record are missing"},
            {whole.size() - 7, "its files are whole, but the last 7 bytes of the package's 12-byte end record are "
                               "missing"},
            {whole.size() - 1, "its files are whole, but the last 1 byte of the package's 12-byte end record is "
                               "missing"},
        };
        for (const auto &[size, fault] : cuts) {
            package_index index;
            EXPECT_EQ(package_status::cut, index_of(whole.substr(0, size), index)) << bits << " " << size;
            EXPECT_EQ(fault, index.fault) << bits << " " << size;
            EXPECT_TRUE(index.entries.empty());
            EXPECT_EQ("Install package is incomplete, the installer file was cut short: " + fault +
                          " (please copy the installer again)",
                      package_message(package_status::cut, index));
        }

        package_index index;
        EXPECT_EQ(package_status::not_found, index_of(program, index)) << bits;
        // No NUL comes within the 4095 bytes a name may have, so these bytes do not begin an
        // entry.
        EXPECT_EQ(package_status::not_found, index_of(program + std::string(5000, 'x'), index)) << bits;
        EXPECT_EQ(package_status::not_found, index_of(program + std::string("..\\x\0\1\0\0\0x", 11), index)) << bits;
        // Taking bytes instead of file() leaves the end record off. One acceptable entry is enough
        // for the rest to be judged as a package, so a bad second name makes it corrupted, while
        // the bad first name above meant no package.
        EXPECT_EQ(package_status::corrupted,
                  index_of(raw_package(program).entry("a", "1").entry("..\\x", "1").bytes, index)) << bits;
        EXPECT_EQ("its package has no end record, and the name \"../x\" of the entry after a has \"..\" in it, "
                  "which leads out of the install folder",
                  index.fault);
    }
}

// The real programs end where their files do: nothing follows them.
TEST(PackageIndex, AProgramIsAsLongAsItsHeadersSay)
{
    for (const char *path : {PAKJOIN, "/proc/self/exe"}) {
        unique_fd fd(::open(path, O_RDONLY | O_CLOEXEC));
        struct stat st;
        ASSERT_EQ(0, ::fstat(fd.get(), &st)) << path;
        EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), program_length(fd.get())) << path;
    }
    Scratch scratch;
    // A length of 0 means that none could be told. The last input has the magic and the 64 bytes
    // of a header, but is marked big-endian and is otherwise zero.
    for (const std::string &bytes : {std::string(), std::string("\x7f" "ELF"), std::string(64, 'x'),
                                     std::string("\x7f" "ELF\2\2\1", 7) + std::string(57, '\0')}) {
        unique_fd fd(::open(scratch.write("not", bytes).c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_EQ(0u, program_length(fd.get())) << bytes.size();
    }
}

}  // namespace
}  // namespace ril::setup

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entry_name.h"
#include "core/file_io.h"
#include "core/package_index.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::raw_package;
using testing::Scratch;

// count components of `each` bytes, joined by "\".
std::string long_name(int count, std::size_t each)
{
    std::string name(each, 'c');
    for (int i = 1; i < count; i++)
        name += "\\" + std::string(each, 'c');
    return name;
}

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
    EXPECT_EQ(p.first + 10u, e.data_offset);
    EXPECT_EQ(3u, e.size);
    EXPECT_EQ(3u, e.remaining);
}

// Zero-size entries, trailing ones too, and a package whose total is 0 are
// indexed whole: the entries end where the trailer begins.
TEST(PackageIndex, EntriesAreReadUpToTheTrailer)
{
    raw_package p;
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

TEST(PackageIndex, BrokenPackagesAreRefused)
{
    raw_package one;
    one.entry("a.txt", "xyz");
    const std::uint32_t trailer_at = static_cast<std::uint32_t>(one.bytes.size());
    raw_package no_nul;
    no_nul.bytes += "name-without-its-end";
    raw_package cut_size;
    cut_size.bytes += std::string("abc\0\3\0", 6);
    raw_package over_limit;
    over_limit.entry(std::string(5000, 'n'), "x");

    struct broken {
        const char *what;
        std::string bytes;
        package_status status;
    } cases[] = {
        {"an empty file", "", package_status::corrupted},
        {"eleven bytes", std::string(11, '\0'), package_status::corrupted},
        {"a program without a package", std::string(100, 'p'), package_status::not_found},
        {"another magic", one.file(3, one.first, 0x40302011), package_status::not_found},
        {"a total above the sum", one.file(4, one.first, package_magic), package_status::corrupted},
        {"a total below the sum", one.file(2, one.first, package_magic), package_status::corrupted},
        {"no entry", raw_package().file(), package_status::corrupted},
        {"a first entry beyond the trailer", one.file(3, trailer_at + 1, package_magic), package_status::corrupted},
        {"a size past the trailer", raw_package().entry_sized("a", 4, "xyz").file(), package_status::corrupted},
        {"a name that runs into the trailer", no_nul.file(0, no_nul.first, package_magic), package_status::corrupted},
        {"a size field cut by the trailer", cut_size.file(0, cut_size.first, package_magic), package_status::corrupted},
        {"a name over the read limit", over_limit.file(), package_status::corrupted},
    };
    for (const broken &c : cases) {
        package_index index;
        EXPECT_EQ(c.status, index_of(c.bytes, index)) << c.what;
        EXPECT_TRUE(index.entries.empty()) << c.what;
    }
    EXPECT_EQ("Install program is corrupted", package_message(package_status::corrupted));
    EXPECT_EQ("Install package not found (please run pakjoin.exe prior running install)",
              package_message(package_status::not_found));
}

// A name that would leave the target folder spoils the whole package before
// anything is written; the packer refuses the same names.
TEST(PackageIndex, NamesThatLeaveTheTargetAreRefused)
{
    const std::string refused[] = {
        "..\\x", "a\\..\\..\\x", "\\x", "/x", "C:\\x", "z:", "a\\\\x", "a/../x", ".\\x", "a\\.\\x",
        "a\\", "", std::string(5000, 'n'), "a\\" + std::string(256, 'c'), long_name(17, 240),
    };
    for (const std::string &name : refused) {
        EXPECT_FALSE(entry_name_is_safe(name)) << name;
        raw_package p;
        p.entry("good.txt", "ok").entry(name, "x");
        package_index index;
        EXPECT_EQ(package_status::corrupted, index_of(p.file(), index)) << name;
    }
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
}

// Two entries that would be installed on one path spoil the package: the
// second would replace the first, or find a file where its folder goes. The
// message names the path.
TEST(PackageIndex, EntriesOnOnePathAreRefused)
{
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
    EXPECT_EQ("Install program is corrupted: more than one of its files would be installed as d/e",
              package_message(package_status::name_clash, "d/e"));

    // Names that only look alike keep paths of their own.
    raw_package apart;
    apart.entry("A", "1").entry("a", "2").entry("a.txt", "3").entry("ab\\c", "4").entry("a-b\\c", "5")
        .entry("d\\x", "6").entry("d/y", "7").entry("d\\D\\x", "8");
    package_index index;
    EXPECT_EQ(package_status::ok, index_of(apart.file(), index));
    EXPECT_EQ(8u, index.entries.size());
    EXPECT_TRUE(index.clash.empty());
}

}  // namespace
}  // namespace ril::setup

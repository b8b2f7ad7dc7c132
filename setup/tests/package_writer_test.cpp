/*
 * Packs folders made for each test and checks what comes out. The first test runs the packer as a
 * program and reads its output back with read_package_index(), so writer and reader are held to
 * one format. The second calls join_package() directly, to see its error text and that no output
 * file is left.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/package_index.h"
#include "core/package_writer.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::read_file;
using testing::run_program;
using testing::Scratch;

TEST(Pakjoin, PacksEveryFileInNameOrderBehindTheInstaller)
{
    Scratch scratch;
    // Split after \x7f because E is a hex digit and would be read as part of the escape.
    std::string installer = scratch.write("installer", "\x7f" "ELF pretending to be the installer");
    ASSERT_EQ(0, ::chmod(installer.c_str(), 0751));
    scratch.write("stage/b.txt", "bee");
    scratch.write("stage/a/z.txt", "zed");
    scratch.write("stage/a/b/c", std::string(300000, 'c'));
    scratch.write("stage/empty", "");
    scratch.write("stage/a.b", "dot");
    std::string out = scratch.file("out");

    ASSERT_EQ(0, run_program(PAKJOIN, {installer, scratch.file("stage"), out}));
    struct stat st;
    ASSERT_EQ(0, ::stat(out.c_str(), &st));
    EXPECT_EQ(0751u, st.st_mode & 0777);
    std::string bytes = read_file(out);
    EXPECT_EQ(read_file(installer), bytes.substr(0, read_file(installer).size()));

    unique_fd fd(::open(out.c_str(), O_RDONLY | O_CLOEXEC));
    package_index index;
    ASSERT_EQ(package_status::ok, read_package_index(fd.get(), index));
    std::vector<std::string> names, data;
    for (const package_entry &e : index.entries) {
        names.push_back(e.name);
        data.push_back(bytes.substr(e.data_offset, e.size));
    }
    EXPECT_EQ((std::vector<std::string>{"a.b", "a\\b\\c", "a\\z.txt", "b.txt", "empty"}), names);
    EXPECT_EQ((std::vector<std::string>{"dot", std::string(300000, 'c'), "zed", "bee", ""}), data);
    EXPECT_EQ(300009u, index.total);
    // Taking off a.b with its NUL (4 bytes) and the size field (4) gives the start of the first
    // entry, which is the installer's length.
    EXPECT_EQ(read_file(installer).size(), index.entries[0].data_offset - 4 - 4);

    EXPECT_EQ(2, run_program(PAKJOIN, {installer, scratch.file("stage")}));
    // The output path is the installer itself. The packer has to fail before it opens that path
    // for writing, or its own input would be lost.
    EXPECT_EQ(1, run_program(PAKJOIN, {installer, scratch.file("stage"), installer}));
    EXPECT_EQ("\x7f" "ELF pretending to be the installer", read_file(installer));
}

// What the installer would refuse, or could not read, is refused before
// anything is written.
TEST(Pakjoin, RefusesWhatTheInstallerCannotTake)
{
    struct refusal {
        const char *what;
        void (*make)(Scratch &);
    } cases[] = {
        {"an empty folder", [](Scratch &s) { ::mkdir(s.file("stage/sub").c_str(), 0755); }},
        {"no folder", [](Scratch &s) { ::rmdir(s.file("stage").c_str()); }},
        {"a link", [](Scratch &s) { ::symlink("/etc/hostname", s.file("stage/link").c_str()); }},
        {"a \\ in a name", [](Scratch &s) { s.write("stage/a\\b", "x"); }},
        {"a file of 4 GiB", [](Scratch &s) {
             // 1 << 32 is one more than a four-byte size can hold. truncate() makes the file
             // sparse, so it takes hardly any disk space.
             s.write("stage/huge", "");
             ::truncate(s.file("stage/huge").c_str(), 1ll << 32);
         }},
        {"offsets past 32 bits", [](Scratch &s) {
             // The package would begin 16 bytes below 4 GiB. Its entry takes 5 + 1 + 4 + 3 = 13
             // bytes and the end record 12, so the file would end 9 bytes past that mark.
             s.write("stage/small", "xyz");
             ::truncate(s.file("installer").c_str(), 0xfffffff0ll);
         }},
    };
    for (const refusal &c : cases) {
        Scratch scratch;
        scratch.write("installer", "installer");
        ::mkdir(scratch.file("stage").c_str(), 0755);
        c.make(scratch);
        std::string error;
        EXPECT_FALSE(join_package(scratch.file("installer"), scratch.file("stage"), scratch.file("out"), error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(0, ::access(scratch.file("out").c_str(), F_OK)) << c.what;
    }
}

}  // namespace
}  // namespace ril::setup

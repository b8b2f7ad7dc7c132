#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/install_target.h"
#include "core/settings_file.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::read_file;
using testing::Scratch;
using testing::tree_below;

TEST(InstallTarget, RilIsAppendedToTheChosenFolder)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/", "/RIL"}, {"/opt", "/opt/RIL"}, {"/opt/", "/opt/RIL"}, {"/home/u/my apps", "/home/u/my apps/RIL"},
    };
    for (const auto &[folder, target] : cases)
        EXPECT_EQ(target, install_target(folder)) << folder;
}

TEST(InstallTarget, DiskSpaceIsReadAtTheNearestExistingFolder)
{
    Scratch scratch;
    struct statvfs vfs;
    ASSERT_EQ(0, ::statvfs(scratch.path().c_str(), &vfs));
    disk_space space = disk_space_at(scratch.path() + "/not/yet/RIL");
    EXPECT_EQ(static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize, space.total);
    EXPECT_GT(space.free, 0u);
    EXPECT_LE(space.free, space.total);
    EXPECT_GT(disk_space_at("/RIL").total, 0u);
    EXPECT_EQ(0u, disk_space_at("").total);

    EXPECT_EQ("0 MB", megabytes_text(1048575));
    EXPECT_EQ("5120 MB", megabytes_text(5ull << 30));
    EXPECT_EQ("0 MB", megabytes_up_text(0));
    EXPECT_EQ("1 MB", megabytes_up_text(1));
    EXPECT_EQ("1 MB", megabytes_up_text(1048576));
    EXPECT_EQ("2 MB", megabytes_up_text(1048577));
}

// The space asked for is what the package holds, each file in whole blocks,
// with a block for each folder made, the target's and the settings file's.
TEST(InstallTarget, TheSpaceAskedForIsWhatThePackageHolds)
{
    const std::uint64_t block = 4096, fixed = 2 * block;   // the target and rilshell.ini
    struct sized {
        const char *name;
        std::uint32_t size;
    };
    struct asked {
        const char *what;
        std::vector<sized> entries;
        std::uint64_t bytes;
    } cases[] = {
        {"no entry", {}, fixed},
        {"an empty file", {{"e", 0}}, fixed},
        {"one byte", {{"a", 1}}, fixed + block},
        {"a whole block", {{"a", 4096}}, fixed + block},
        {"a byte past it", {{"a", 4097}}, fixed + 2 * block},
        {"folders, each counted once", {{"d\\x", 1}, {"d/y", 1}, {"d\\e\\z", 1}}, fixed + 3 * block + 2 * block},
        {"a library of 3.99 MB", {{"libril.so", 4183000}}, fixed + 4186112},
        {"2 GiB", {{"big", 1u << 31}}, fixed + (1ull << 31)},
        {"two of 4 GiB less a byte", {{"a", 0xffffffff}, {"b", 0xffffffff}}, fixed + (2ull << 32)},
    };
    for (const asked &c : cases) {
        package_index index;
        for (const sized &e : c.entries)
            index.entries.push_back(package_entry{e.name, 0, e.size, e.size});
        EXPECT_EQ(c.bytes, required_space(index)) << c.what;
    }
}

// A folder that cannot be made answers the system's reason, for the box.
TEST(InstallTarget, TheTargetIsMadeOneLevelDeep)
{
    Scratch scratch;
    EXPECT_TRUE(folder_exists(scratch.path()));
    EXPECT_FALSE(folder_exists(scratch.write("file", "x")));
    EXPECT_EQ("", make_folder(scratch.file("RIL")));
    EXPECT_TRUE(folder_exists(scratch.file("RIL")));
    EXPECT_EQ("File exists", make_folder(scratch.file("RIL")));
    EXPECT_EQ("File exists", make_folder(scratch.file("file")));
    EXPECT_EQ("No such file or directory", make_folder(scratch.file("no/RIL")));
}

// No folder is named: the shell takes its own folder for an empty one, so a
// copy of the installed folder runs from where it lies.
TEST(SettingsFile, HoldsItsTwentyFourLinesAndNamesNoFolder)
{
    EXPECT_EQ("[PATH]\r\n"
              "Path=\r\n"
              "ProgPath=\r\n"
              "IncludePath=\r\n"
              "\r\n"
              "[MAIN]\r\n"
              "Caption=RIL Shell\r\n"
              "Left=188\r\n"
              "Top=121\r\n"
              "Width=640\r\n"
              "Height=480\r\n"
              "WindowState=wsNormal\r\n"
              "Position=poDesktopCenter\r\n"
              "Tabbed=True\r\n"
              "Macrofile=vore.cmd\r\n"
              "Echostart=True\r\n"
              "Echoevents=True\r\n"
              "InitialUpdate=True\r\n"
              "EventUpdate=True\r\n"
              "DelayedUpdate=False\r\n"
              "NoMain=False\r\n"
              "\r\n"
              "[FORM]\r\n"
              "FontSize=8\r\n",
              settings_text());
}

// The package's copy, a link of either kind to a file outside or a FIFO:
// each loses its name to the new file, nothing is written through it and the
// write never waits for a reader.
TEST(SettingsFile, ReplacesWhateverHasItsNameNeverWritingThroughIt)
{
    Scratch scratch;
    const std::string ini = scratch.file("T/rilshell.ini");
    const std::string victim = scratch.write("victim", "untouched");
    struct planted {
        const char *what;
        std::function<int()> plant;
    } cases[] = {
        {"the package's copy", [&] {
             scratch.write("T/rilshell.ini", std::string(2000, 'o'));
             return 0;
         }},
        {"a hard link", [&] { return ::link(victim.c_str(), ini.c_str()); }},
        {"a symbolic link", [&] { return ::symlink(victim.c_str(), ini.c_str()); }},
        {"a FIFO", [&] { return ::mkfifo(ini.c_str(), 0644); }},
    };
    ::mkdir(scratch.file("T").c_str(), 0755);
    unique_fd dir(::open(scratch.file("T").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (const planted &c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(ini.c_str());
        ASSERT_EQ(0, c.plant());
        testing::FifoRescue rescue(ini);
        EXPECT_TRUE(write_settings_file(dir.get()));
        EXPECT_FALSE(rescue.rescued());
        struct stat st;
        ASSERT_EQ(0, ::lstat(ini.c_str(), &st));
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(1u, st.st_nlink);
        if (S_ISREG(st.st_mode)) {   // (reading a FIFO would wait)
            EXPECT_EQ(settings_text(), read_file(ini));
        }
        EXPECT_EQ("untouched", read_file(victim));
        EXPECT_EQ(1u, tree_below(scratch.file("T")).size());   // no temporary file stays
    }
}

}  // namespace
}  // namespace ril::setup

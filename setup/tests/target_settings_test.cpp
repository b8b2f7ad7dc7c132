#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "core/file_io.h"
#include "core/install_target.h"
#include "core/settings_file.h"
#include "setup_fixtures.h"

namespace ril::setup {
namespace {

using testing::read_file;
using testing::Scratch;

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

    EXPECT_EQ("3 MB", megabytes_text(required_bytes));
    EXPECT_EQ("0 MB", megabytes_text(1048575));
    EXPECT_EQ("5120 MB", megabytes_text(5ull << 30));
}

TEST(InstallTarget, TheTargetIsMadeOneLevelDeep)
{
    Scratch scratch;
    EXPECT_TRUE(folder_exists(scratch.path()));
    EXPECT_FALSE(folder_exists(scratch.write("file", "x")));
    EXPECT_TRUE(make_folder(scratch.file("RIL")));
    EXPECT_TRUE(folder_exists(scratch.file("RIL")));
    EXPECT_FALSE(make_folder(scratch.file("RIL")));
    EXPECT_FALSE(make_folder(scratch.file("no/RIL")));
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

TEST(SettingsFile, ReplacesThePackagesCopyButNeverALink)
{
    Scratch scratch;
    scratch.write("T/rilshell.ini", std::string(2000, 'o'));
    unique_fd dir(::open(scratch.file("T").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(write_settings_file(dir.get()));
    EXPECT_EQ(settings_text(), read_file(scratch.file("T/rilshell.ini")));

    std::string victim = scratch.write("victim", "untouched");
    ASSERT_EQ(0, ::unlink(scratch.file("T/rilshell.ini").c_str()));
    ASSERT_EQ(0, ::symlink(victim.c_str(), scratch.file("T/rilshell.ini").c_str()));
    EXPECT_FALSE(write_settings_file(dir.get()));
    EXPECT_EQ("untouched", read_file(victim));
}

}  // namespace
}  // namespace ril::setup

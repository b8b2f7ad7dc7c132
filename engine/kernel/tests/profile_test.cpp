#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kernel/platform/profile.h"
#include "testing/idle_fifo.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Points RIL_PROFILE at a file of the given text for one test.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *old = std::getenv("RIL_PROFILE");
        had_old_ = old != nullptr;
        if (old)
            old_ = old;
        // A private directory: test runs in parallel must not share the file.
        path_ = scratch_.file("ril.ini");
        setenv("RIL_PROFILE", path_.c_str(), 1);
    }
    void TearDown() override
    {
        std::remove(path_.c_str());
        if (had_old_)
            setenv("RIL_PROFILE", old_.c_str(), 1);
        else
            unsetenv("RIL_PROFILE");
    }
    void write(const std::string &text)
    {
        std::ofstream(path_, std::ios::binary) << text;
    }

    ScratchDir scratch_;
    std::string path_;

private:
    bool had_old_ = false;
    std::string old_;
};

TEST_F(ProfileFile, ReadsKeysOfTheSectionWithoutCase)
{
    write("; comment\r\n"
          "[Other]\r\n"
          "RILHOME=/wrong/\r\n"
          "[ril]\r\n"
          "# another comment\r\n"
          "  rilhome =  /opt/ril/  \r\n"
          "RIL_MACRO_PATH = \"/a b;/c\"\r\n"
          "font=\"Sans\r\n"
          "empty=\r\n");
    EXPECT_EQ("/opt/ril/", profile_string("RIL", "RILHOME", "./"));
    EXPECT_EQ("/a b;/c", profile_string("RIL", "ril_macro_path", "./"));
    EXPECT_EQ("\"Sans", profile_string("RIL", "font", ""));  // one quote is no pair
    EXPECT_EQ("", profile_string("RIL", "empty", "x"));
    EXPECT_EQ("./", profile_string("RIL", "missing", "./"));
    EXPECT_EQ("/wrong/", profile_string("other", "RILHOME", "./"));
}

TEST_F(ProfileFile, KeysOutsideTheSectionAndCommentsDoNotCount)
{
    write("RILHOME=/before/section\n"
          "[RIL]\n"
          ";RILHOME=/commented\n"
          "#RILHOME=/commented\n"
          "[RIL2]\n"
          "RILHOME=/other\n");
    EXPECT_EQ("./", profile_string("RIL", "RILHOME", "./"));
}

TEST_F(ProfileFile, MissingFileGivesDefaults)
{
    EXPECT_EQ("./", profile_string("RIL", "RILHOME", "./"));
    EXPECT_EQ(path_, profile_path());
}

// A profile that is no regular file, or one far longer than any profile, is
// refused or read no further than a profile can reach, each once with a
// warning: a FIFO nobody writes to, a device that never ends, a huge file.
TEST_F(ProfileFile, OnlyARegularFileOfAProfilesSizeIsRead)
{
    idle_fifo fifo(scratch_.file("fifo.ini"));
    const std::string huge = scratch_.write("huge.ini", "[RIL]\nRILHOME=/opt/\n");
    ASSERT_EQ(0, truncate(huge.c_str(), off_t{64} << 20));
    const struct {
        std::string path;
        const char *home;
        std::string warning;
    } cases[] = {
        {fifo.path(), "./", "Warning: the profile " + fifo.path() + " is not a regular file; its settings are not read"},
        {"/dev/zero", "./", "Warning: the profile /dev/zero is not a regular file; its settings are not read"},
        {huge, "/opt/", "Warning: the profile " + huge + " is longer than 1 MB; only its first 1 MB are read"},
        {scratch_.path(), "./", "Warning: the profile " + scratch_.path() + " is not a regular file; its settings are not read"},
    };
    take_profile_warning();
    for (const auto &c : cases) {
        setenv("RIL_PROFILE", c.path.c_str(), 1);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(c.home, profile_string("RIL", "RILHOME", "./")) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
        EXPECT_EQ(c.warning, take_profile_warning()) << c.path;
        // Told once, not at every read.
        profile_string("RIL", "RILHOME", "./");
        EXPECT_EQ("", take_profile_warning()) << c.path;
    }
    EXPECT_EQ(0, fifo.woken());
}

TEST(ProfilePath, FallsBackToTheUsersConfigDirectory)
{
    const char *old = std::getenv("RIL_PROFILE");
    std::string saved = old ? old : "";
    unsetenv("RIL_PROFILE");
    const char *home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(std::string(home) + "/.config/ril/ril.ini", profile_path());
    }
    if (old)
        setenv("RIL_PROFILE", saved.c_str(), 1);
}

}  // namespace
}  // namespace ril

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "kernel/platform/profile.h"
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

/*
 * Runs tables of paths through the functions that cut a path into directory, entry name, frame
 * part and member name, checking the result code and the text. The tables share one row type, and
 * tests whose function takes no count leave n at 0. Some tests start the output as "junk", so a
 * function that leaves it alone on failure is caught.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

struct piece_case {
    const char *path;
    // How many dotted names to keep, or -1 for all but the last. "a.b.c" gives "a" for 1 and "a.b"
    // for 2 or -1; 3 fails, as no member would remain.
    int n;
    int code;
    const char *out;
};

TEST(PathPieces, DirectoryPart)
{
    // The cut is at the last slash, so "a//b" keeps "a/". A path without a slash is no error and
    // has an empty directory.
    const piece_case cases[] = {
        {"/", 0, 0, "/"},       {"/a", 0, 0, "/"},     {"a/b", 0, 0, "a"},
        {"/a/b/c", 0, 0, "/a/b"}, {"abc", 0, 0, ""},   {"a//b", 0, 0, "a/"},
    };
    for (const piece_case &c : cases) {
        std::string out = "junk";
        EXPECT_EQ(c.code, path_directory(c.path, out)) << c.path;
        EXPECT_EQ(c.out, out) << c.path;
    }
}

TEST(PathPieces, EntryName)
{
    const piece_case cases[] = {
        {"a/b", 0, 0, "b"}, {"abc", 0, 0, "abc"}, {"/x.y", 0, 0, "x.y"},
        {"/", 0, -131, ""}, {"a/", 0, -131, ""},  {nullptr, 0, -131, ""},
    };
    for (const piece_case &c : cases) {
        std::string out;
        EXPECT_EQ(c.code, path_entry_name(c.path, out)) << (c.path ? c.path : "null");
        if (c.code == 0) {
            EXPECT_EQ(c.out, out) << c.path;
        }
    }
}

TEST(PathPieces, FramePart)
{
    // A leading dot belongs to the name, so ".x" has no frame part while ".x.y" has ".x". Dots in
    // the directory do not count.
    const piece_case cases[] = {
        {"a.b.c", -1, 0, "a.b"}, {"a.b.c", 1, 0, "a"}, {"a.b.c", 2, 0, "a.b"},
        {"a.b.c", 3, -1, ""},    {"d.x/a.b", -1, 0, "a"}, {".x", -1, -1, ""},
        {"..", -1, -1, ""},      {".", -1, -1, ""},    {".x.y", -1, 0, ".x"},
        {"plain", -1, -1, ""},
    };
    for (const piece_case &c : cases) {
        std::string out = "junk";
        EXPECT_EQ(c.code, path_frame_part(c.path, out, c.n)) << c.path << " n=" << c.n;
        EXPECT_EQ(c.out, out) << c.path << " n=" << c.n;
    }
}

TEST(PathPieces, MemberName)
{
    const piece_case cases[] = {
        {"a.b.c", 0, 0, "c"}, {".x", 0, 0, ".x"},   {"x", 0, 0, "x"},
        {"d.e/f", 0, 0, "f"}, {"a.", 0, -131, ""},  {".", 0, -131, ""},
        {"..", 0, -131, ""},  {"/", 0, -131, ""},
    };
    for (const piece_case &c : cases) {
        std::string out;
        EXPECT_EQ(c.code, path_member_name(c.path, out)) << c.path;
        if (c.code == 0) {
            EXPECT_EQ(c.out, out) << c.path;
        }
    }
}

TEST(PathPieces, FramePathOfWholeText)
{
    // Unlike path_frame_part, this keeps the directory: "d/a.b" gives "d/a", not "a".
    const piece_case cases[] = {
        {"d/a.b", -1, 0, "d/a"}, {"a.b.c", 1, 0, "a"}, {"a.b.c", -1, 0, "a.b"},
        {".x", -1, -1, ""},      {"x", -1, -1, ""},
    };
    for (const piece_case &c : cases) {
        std::string out = "junk";
        EXPECT_EQ(c.code, frame_path_of(c.path, out, c.n)) << c.path;
        EXPECT_EQ(c.out, out) << c.path;
    }
}

TEST(PathPieces, OverlongPathIsRefused)
{
    // The limit is 255 characters; one more is refused with -135 by all five functions.
    std::string longest(255, 'a'), over(256, 'a');
    std::string out;
    EXPECT_EQ(0, path_entry_name(longest.c_str(), out));
    EXPECT_EQ(-135, path_entry_name(over.c_str(), out));
    EXPECT_EQ(-135, path_directory(over.c_str(), out));
    EXPECT_EQ(-135, path_member_name(over.c_str(), out));
    EXPECT_EQ(-135, path_frame_part(over.c_str(), out, -1));
    EXPECT_EQ(-135, frame_path_of(over.c_str(), out, -1));
}

}  // namespace
}  // namespace ril

/*
 * Reads the staged error list line by line, checks each line's form, then checks that two known
 * messages and over a hundred lines were seen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "setup_fixtures.h"

namespace ril::setup {
namespace {

// errors.txt as staged: code, tab, text for every code that has a text.
TEST(ErrorsText, ListsTheCodesThatHaveATextOnly)
{
    std::istringstream in(testing::read_file(ERRORS_TEXT));
    std::string line;
    int lines = 0;
    bool memory = false, halted = false;
    while (std::getline(in, line)) {
        lines++;
        std::size_t tab = line.find('\t');
        ASSERT_NE(std::string::npos, tab) << line;
        std::string code = line.substr(0, tab), text = line.substr(tab + 1);
        // The round trip through int lets only plain decimal pass: "007" comes back as "7" and
        // fails, as does "12x".
        EXPECT_EQ(std::to_string(std::atoi(code.c_str())), code) << line;
        EXPECT_TRUE(!text.empty() && text != "-" && text.find('\t') == std::string::npos) << line;
        // rfind from position 0 matches only at the line's start, so a code such as -10 is not
        // taken for 0.
        EXPECT_NE(0u, line.rfind("0\t", 0)) << line;
        EXPECT_NE(0u, line.rfind("-2001\t", 0)) << line;
        memory = memory || line == "-2\tMemory allocation failed";
        halted = halted || line == "-9999\tCommand file execution halted";
    }
    EXPECT_TRUE(memory);
    EXPECT_TRUE(halted);
    EXPECT_GT(lines, 100);
}

}  // namespace
}  // namespace ril::setup

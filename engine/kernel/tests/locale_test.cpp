/*
 * Checks that number conversions, reply printing, echoed text and the command log keep a point as
 * decimal mark under a decimal-comma locale. The fixture supplies the locale and the kernel host
 * that the command test runs on. The reply test gathers items through a plain function that
 * appends to a vector shared by the namespace, so the vector is cleared before each use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fstream>
#include <sstream>

#include "kernel/interpreter/ret_buffer.h"
#include "ril.h"
#include "testing/decimal_comma.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

// Runs a test with the process in a decimal-comma locale, as a host that sets
// its locale from the environment would.
using DecimalCommaLocale = DecimalCommaHost<KernelHost>;

TEST_F(DecimalCommaLocale, ConversionsUseAPoint)
{
    EXPECT_STREQ("1.500000", SingleToString(1.5f));
    EXPECT_STREQ("-0.250000", DoubleToString(-0.25));
    EXPECT_STREQ("90.500000", DegreeToString(90.5f));
    EXPECT_FLOAT_EQ(1.5f, StringToSingle("1.5"));
    EXPECT_DOUBLE_EQ(2.75, StringToDouble("2.75"));
    // Only the point is a decimal mark, so the comma ends the number and 1 is read; reading by the
    // locale would give 1.5.
    EXPECT_FLOAT_EQ(1.0f, StringToSingle("1,5"));
    // Degrees wrap into one turn: -29.5 + 360 = 330.5.
    EXPECT_FLOAT_EQ(330.5f, StringToDegree("-29.5"));
}

std::vector<std::string> values;
void collect(const char *text) { values.emplace_back(text); }

TEST_F(DecimalCommaLocale, RepliesUseAPoint)
{
    ret_buffer *reply = nullptr;
    ASSERT_EQ(0, ret_buffer_init(&reply));
    const float floats[] = {0.5f, -2.25f};
    ASSERT_EQ(0, ret_buffer_put_float(&reply, 1.5f));
    ASSERT_EQ(0, ret_buffer_put_floats(&reply, floats, 2));
    char text[128];
    EXPECT_EQ(0, RIL_print_buffer_to_string(reply, text, sizeof text, 1));
    EXPECT_STREQ("2\t1.5\r\n5\t0.5\t-2.25\t\r\n", text);
    values.clear();
    EXPECT_EQ(0, RIL_print_ret_buffer(&reply, collect));
    EXPECT_EQ((std::vector<std::string>{"1.5", "0.5", "-2.25"}), values);
}

TEST_F(DecimalCommaLocale, PrintedAndWrittenNumbersUseAPoint)
{
    const float value[] = {1.5f};
    ASSERT_EQ(0, RIL_insert_ffield(host(), nullptr, "f", 1, value));
    ScratchDir scratch;
    std::string log = scratch.file("cmdlog.txt");
    // The log is switched off before the file is read back below.
    const std::string lines[] = {"cmdlog -o " + log, "@echo value ${f}", "cmdlog -off"};
    for (const std::string &line : lines)
        EXPECT_EQ(0, RIL_execute_command(host(), line.c_str(), nullptr, nullptr, 0, 1)) << line;
    EXPECT_NE(std::string::npos, printed_text().find("value 1.5"));
    std::ifstream in(log);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_NE(std::string::npos, written.str().find("value 1.5\n")) << written.str();
}

}  // namespace
}  // namespace ril

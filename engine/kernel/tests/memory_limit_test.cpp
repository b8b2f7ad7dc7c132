/*
 * Checks the default request limit, an eighth of physical memory, and the count-times-size test
 * against a limit set by hand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {
namespace {

TEST(RequestLimit, AnEighthOfTheMachineUnlessSet)
{
    const double machine = request_limit();
    const double physical =
        static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGE_SIZE));
    EXPECT_DOUBLE_EQ(physical / 8, machine);
    set_request_limit(1000);
    // 250 * 4 is exactly 1000 and a request equal to the limit fits; 251 * 4 = 1004 does not.
    EXPECT_TRUE(request_fits(250, 4));
    EXPECT_FALSE(request_fits(251, 4));
    EXPECT_FALSE(request_fits(-1, 4));
    EXPECT_EQ(ERR_NO_MEMORY, check_request(1e300, 1e300));  // no wrap in double
    // Zero drops the set value, so the machine's default applies again.
    set_request_limit(0);
    EXPECT_EQ(machine, request_limit());
}

}  // namespace
}  // namespace ril

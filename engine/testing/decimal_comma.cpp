/*
 * Switches the locale and proves the switch with a formatted number.
 */
#include "testing/decimal_comma.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ril {

void enter_decimal_comma_locale()
{
    // The failure and skip macros return from this function only; the caller's code after the call
    // still runs.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        const char *ci = std::getenv("CI");
        if (ci && std::strcmp(ci, "true") == 0)
            FAIL() << "the locale de_DE.UTF-8 is missing (test.sh makes it with localedef)";
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing; make it with "
                        "`localedef -i de_DE -f UTF-8 de_DE.UTF-8` to run this test";
    }
    // A locale may load and still print "1.5", which would make the tests meaningless.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ("1,5", probe) << "the locale does not write a decimal comma";
}

}  // namespace ril

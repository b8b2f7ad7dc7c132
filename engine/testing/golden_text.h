// Texts compared with a golden file beside the tests: the file holds what a
// test must produce; with RIL_UPDATE_GOLDEN=1 in the environment the test
// writes what it produced into the file instead (check every rewritten file
// by eye before committing it).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace ril {

// Success when the file holds exactly actual (or when it was rewritten);
// otherwise a failure that names the file and shows the first lines that
// differ. A missing file fails unless it is being rewritten.
::testing::AssertionResult matches_golden_file(const std::string &path, const std::string &actual);

}  // namespace ril

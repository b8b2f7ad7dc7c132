/*
 * Runs the ShellTest fixture once around an empty body, with no checks of its own.
 */
#include "testing/shell_test.h"

TEST_F(ShellTest, Placeholder) {}

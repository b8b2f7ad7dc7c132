#include "testing/fake_engine.h"
#include "testing/shell_test.h"

TEST_F(ShellTest, Placeholder) {}

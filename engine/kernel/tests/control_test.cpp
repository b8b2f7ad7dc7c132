/*
 * Runs the interpreter's control commands (if, while, return, stop, echo, srand, randomize, opsys)
 * and checks their result codes, printed lines and side effects. Some tests send whole command
 * lines through the host, others call run_if and run_while directly to see the raw code. The
 * commands also change globals such as echo_flag, stop_on_error and random_state, which the tests
 * read back, so the order of statements inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "kernel/executor/control.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

using lines = std::vector<std::string>;

class Control : public KernelHost {};

TEST_F(Control, ExpressionConditionsNeedOneIntOrBooleanRecord)
{
    ASSERT_EQ(0, put_int_field(host(), "one", {5}));
    ASSERT_EQ(0, put_int_field(host(), "three", {1, 2, 3}));
    ASSERT_EQ(0, put_float_field(host(), "f", {1.0f}));
    EXPECT_EQ(lines({"five"}), said("if -expr 'one' = 5; -cmd echo five:"));
    EXPECT_EQ(lines({"int"}), said("if -expr 'one'; -cmd echo int:"));
    // The comparison holds for 1, 2 and 3 alike, so -203 comes from there being three records, not
    // from a false value.
    EXPECT_EQ(-203, run_if(sys(), "'three' > 0", nullptr, nullptr, false, "echo x", nullptr, nullptr,
                           nullptr, 0));
    // One record, but a float: the type alone is enough to refuse it.
    EXPECT_EQ(-203, run_if(sys(), "'f'", nullptr, nullptr, false, "echo x", nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(-203, run_while(sys(), "'three' > 0", "echo x", nullptr, nullptr, 0));
    // The condition is substituted again, with the caller's arguments.
    char arg[] = "5";
    char *argv[] = {arg};
    // $1 becomes 5, which equals the one record of 'one', so the command runs and the else text
    // does not.
    EXPECT_EQ(0, run_if(sys(), "'one' = $1", nullptr, nullptr, false, "echo yes", nullptr, "echo no", argv, 1));
    EXPECT_EQ("yes", printed().back());
}

TEST_F(Control, IfKeepsItsLinesAcrossNestedRuns)
{
    // The first line's tokens fill the arena where the later texts stood.
    EXPECT_EQ(lines({"a b c d e f g h i j k l m n o p", "second"}),
              said("if -expr 1; -cmd echo a b c d e f g h i j k l m n o p: -cmd2 echo second:"));
    // The else text stands behind a long -cmd that must not run, and still has to arrive whole.
    EXPECT_EQ(lines({"else"}), said("if -expr 0; -cmd echo a b c d e f g h: -else echo else:"));
}

TEST_F(Control, WhileRunsItsLinesUntilTheConditionFails)
{
    // stop and return end the loop with their codes; the first error ends it too.
    EXPECT_EQ(ERR_HALTED, run_while(sys(), "1", "stop", nullptr, nullptr, 0));
    // The condition 1 never fails, so only a line's code can end the loop; here the first line
    // succeeds and the second ends the first pass.
    EXPECT_EQ(ERR_RETURN, run_while(sys(), "1", "echo x", "return", nullptr, 0));
    EXPECT_EQ(ERR_REPORTED, run_while(sys(), "1", "nosuchword", nullptr, nullptr, 0));
    // The unknown word gives no error because a false condition at the start means the line never
    // runs.
    EXPECT_EQ(0, run_while(sys(), "0", "nosuchword", nullptr, nullptr, 0));
    // An empty condition is an error, not a false value.
    EXPECT_EQ(-402, run_while(sys(), "", "echo x", nullptr, nullptr, 0));
}

TEST_F(Control, SeedingUnsetsTheEngineGenerator)
{
    auto draws = [] {
        std::vector<int> v;
        for (int i = 0; i < 5; i++)
            v.push_back(next_random());
        return v;
    };
    ASSERT_EQ(0, run("srand 5").result);
    // With the state at -1, draws follow the runtime generator that srand has just seeded.
    EXPECT_EQ(-1, random_state);
    std::vector<int> first = draws();
    ASSERT_EQ(0, run("srand 5").result);
    EXPECT_EQ(first, draws());

    // Sets up by hand what a bare srand must leave behind: seed 1 and an unset engine state.
    runtime_srand(1);
    random_state = -1;
    std::vector<int> seeded_one = draws();
    ASSERT_EQ(0, run("srand").result);
    EXPECT_EQ(seeded_one, draws());

    runtime_srand(0);
    random_state = -1;
    std::vector<int> seeded_zero = draws();
    ASSERT_EQ(0, run("srand abc").result);  // no number counts as 0
    EXPECT_EQ(seeded_zero, draws());

    next_random();
    ASSERT_EQ(0, run("randomize").result);
    EXPECT_EQ(-1, random_state);
}

TEST_F(Control, OpsysMakesADataFrameAndAStringField)
{
    ASSERT_EQ(0, run("opsys -fout a.b.name").result);
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    ASSERT_EQ(0, get_entry_data(host(), "a.b.name", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_STRING, type);
    EXPECT_EQ(USAGE_FIELD, usage);
    ASSERT_EQ(1, count);
    EXPECT_STREQ("Linux", static_cast<char **>(data)[0]);
    // The first call left the field's type and usage here, so both go back to 0 before the frame
    // is asked for.
    type = 0;
    usage = 0;
    ASSERT_EQ(0, get_entry_data(host(), "a.b", &type, &usage, &count, &data));
    EXPECT_EQ(TYPE_FRAME, type);
    EXPECT_EQ(USAGE_DATA, usage);
    // The name exists by now, and storing it a second time is refused.
    EXPECT_EQ(-100, store_opsys_name(sys(), "a.b.name"));
}

TEST_F(Control, EchoAndStopSwitches)
{
    EXPECT_EQ(0, run_command(host(), "echo -off", nullptr, nullptr, 0, 1));
    EXPECT_EQ(0, echo_flag);
    // Drops earlier output so that the comparison below sees this one command's lines only.
    clear_printed();
    EXPECT_EQ(0, run_command(host(), "echo words", nullptr, nullptr, 0, 1));
    EXPECT_EQ(lines({"words"}), printed());  // the line is not echoed, the words are
    EXPECT_EQ(0, echo_flag);
    EXPECT_EQ(0, run_command(host(), "echo -on", nullptr, nullptr, 0, 1));
    EXPECT_EQ(1, echo_flag);

    EXPECT_EQ(0, run("stop -off").result);
    EXPECT_EQ(0, stop_on_error);
    // Leaves the flag at 1 for the refused "stop -off -zz" below: applying -off before finding -zz
    // would turn it to 0.
    EXPECT_EQ(0, run("stop -on").result);
    EXPECT_EQ(1, stop_on_error);
    EXPECT_EQ(ERR_RETURN, run("return").result);
    // A word after return, or after stop's switch, is refused, not passed over.
    EXPECT_EQ(lines({" Returned error -3: Invalid parameter(s) for command", "  Unexpected word with for return"}),
              said("return with words"));
    EXPECT_EQ(lines({" Returned error -3: Invalid parameter(s) for command", "  Unknown option -zz for stop"}),
              said("stop -off -zz"));
    EXPECT_EQ(1, stop_on_error) << "the refused line changed nothing";
    EXPECT_EQ(ERR_UNKNOWN_COMMAND, control_commands(module_call{sys(), "other", nullptr, "", nullptr, 0}));
}

}  // namespace
}  // namespace ril

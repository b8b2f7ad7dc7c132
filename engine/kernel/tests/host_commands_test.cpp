/*
 * Checks the show, showfz and draw commands, which pass their work to functions registered by the
 * host. A test registers the callbacks below, runs a line either straight through the module or
 * through the executor, and compares the answer and the recorded calls with what it expects. The
 * callbacks and the tests share the global `record`, which the fixture resets before each test.
 * What a callback answers, and whether it runs a nested line or notes a detail, must therefore be
 * set in `record` before the line runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/interpreter/command_modules.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "ril.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// Callbacks that record what they receive. A callback may run a command line
// first, as the shell's do, which resets the token arena under the caller.
struct recorder {
    std::vector<std::string> calls;
    // The handle passed to the latest callback.
    root_handle root = nullptr;
    const char *line_to_run = nullptr;
    // Answered by show and showfz on each call, but by update only for `failing_name`.
    int answer = 0;
    std::string failing_name;  // the one name update answers `answer` for
    int detail_code = 0;       // a detail show notes before it answers, when one is given
    const char *detail = nullptr;
};
// Global because the callbacks are plain functions whose parameters have no place for a test's own
// data.
recorder record;

// Called before a callback copies its arguments. If these still pointed into the token arena, the
// nested line would have overwritten them and the recorded call would show it.
void run_line_inside_callback(root_handle root)
{
    if (record.line_to_run)
        RIL_run_command(root, record.line_to_run, nullptr, nullptr, 0, 0);
}

std::string text_of(const char *text)
{
    // Makes a null argument visible in the record and different from an empty text.
    return text ? text : "(null)";
}

int show_callback(root_handle root, const char *path, int x, int y, int w, int h, const char *macro,
                  const char *params, int hidden)
{
    record.root = root;
    run_line_inside_callback(root);
    // The fields are joined by single spaces in parameter order, and the expected strings in the
    // tests depend on this exact form.
    record.calls.push_back(text_of(path) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                           std::to_string(w) + " " + std::to_string(h) + " " + text_of(macro) +
                           " " + text_of(params) + " " + std::to_string(hidden));
    // The note is made while the line is still running, which is what ties it to that line.
    if (record.detail) {
        EXPECT_EQ(0, RIL_note_error_detail(record.detail_code, record.detail));
    }
    return record.answer;
}

int showfz_callback(root_handle root, const char *name)
{
    record.root = root;
    record.calls.push_back("showfz " + text_of(name));
    return record.answer;
}

int update_callback(root_handle root, const char *name)
{
    record.root = root;
    run_line_inside_callback(root);
    record.calls.push_back("update " + text_of(name));
    // `name` is null when draw has no names, so it must be tested before a std::string is built
    // from it. While failing_name is empty, the names used in these tests get 0.
    return name && std::string(name) == record.failing_name ? record.answer : 0;
}

std::string joined(const std::vector<std::string> &lines)
{
    // No line end follows the last line, and an empty list gives "", which is what a line that
    // prints nothing is compared with.
    std::string text;
    for (const std::string &line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

class HostCommands : public KernelHost {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. No callbacks are registered here, because
        // MissingCallbacks needs to start without them.
        KernelHost::SetUp();
        record = recorder{};
    }

    void register_callbacks()
    {
        RIL_set_show_function(show_callback);
        RIL_set_showfz_function(showfz_callback);
        RIL_set_update_function(update_callback);
    }

    // The module's own answer to a line (the executor would report it).
    int module(const char *line)
    {
        // Tokenising must come first: it fills the tokens that first_token() then hands to the
        // module. Calling host_commands directly shows the command's own code, where the executor
        // would answer ERR_REPORTED.
        const char *args = nullptr;
        EXPECT_EQ(0, tokenize_line(line, &args, list_option_words, list_option_ends));
        ret_buffer *reply = nullptr;
        EXPECT_EQ(0, ret_buffer_init(&reply));
        int rc = host_commands(module_call{sys(), first_token(), &reply, args, nullptr, 0});
        ret_buffer_free(&reply);
        return rc;
    }
};

TEST_F(HostCommands, SettersStoreAndAnswerTheCallback)
{
    EXPECT_EQ(show_callback, RIL_set_show_function(show_callback));
    EXPECT_EQ(showfz_callback, RIL_set_showfz_function(showfz_callback));
    EXPECT_EQ(update_callback, RIL_set_update_function(update_callback));
    // The plus turns the lambda into a plain function pointer, which can be stored and compared.
    auto mac = +[]() { FAIL() << "the mac callback is never called"; };
    EXPECT_EQ(mac, RIL_set_mac_function(mac));
    // A show callback was set above, yet the answer is null: a setter answers the value just
    // stored and not the previous one.
    EXPECT_EQ(nullptr, RIL_set_show_function(nullptr));
}

TEST_F(HostCommands, MissingCallbacks)
{
    // The codes show the order of the checks. show looks at the name, then the callback, then the
    // options, so "-bogus" goes unnoticed here. showfz looks at the callback before the name.
    const struct { const char *line; int rc; } cases[] = {
        {"show", ERR_BAD_PARAMETERS},  // the name is checked first
        {"show g", ERR_NO_CALLBACK},
        {"show g -bogus", ERR_NO_CALLBACK},
        {"showfz", ERR_NO_CALLBACK},   // the callback is checked first
        {"showfz fz", ERR_NO_CALLBACK},
        {"draw", ERR_NO_CALLBACK},
        {"draw a", ERR_NO_CALLBACK},
        {"other", ERR_UNKNOWN_COMMAND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rc, module(c.line)) << c.line;
    EXPECT_TRUE(record.calls.empty());

    // Through the executor -1000 is reported with its text.
    ret_buffer *reply = nullptr;
    EXPECT_EQ(ERR_REPORTED, RIL_execute_command(host(), "draw", &reply, nullptr, 0, 1));
    RIL_print_ret_buffer(&reply, nullptr);
    EXPECT_NE(std::string::npos,
              printed_text().find(" Returned error -1000: The host shows no pictures (no display, or no callback), "
                                  "or the line is too long"));
}

TEST_F(HostCommands, ShowOptions)
{
    register_callbacks();
    // A null `call` means the callback must not run. A repeated option takes its last value, and a
    // number too large for an int becomes 2147483647. The text of -params runs up to the semicolon
    // with its blanks, so "a  b ;" gives "a  b " and two spaces before the 1. -t and -display need
    // a value, but it does not reach the callback.
    const struct { const char *line; int rc; const char *call; } cases[] = {
        {"show g", 0, "/g 0 0 0 0 (null) (null) 0"},
        {"show a/g -x 1 -x 22 -y 3 -w 4 -h 5", 0, "a/g 22 3 4 5 (null) (null) 0"},
        {"show g -mac m -params a  b ; -hide -t x -display y", 0, "/g 0 0 0 0 m a  b  1"},
        {"show g -x 99999999999", 0, "/g 2147483647 0 0 0 (null) (null) 0"},
        {"show g -x -1", ERR_BAD_PARAMETERS, nullptr},
        {"show g -y 1.5", ERR_BAD_PARAMETERS, nullptr},
        {"show g -h", ERR_BAD_PARAMETERS, nullptr},
        {"show g -t", ERR_BAD_PARAMETERS, nullptr},
        {"show g -mac", ERR_BAD_PARAMETERS, nullptr},
        {"show g extra", ERR_BAD_PARAMETERS, nullptr},
    };
    for (const auto &c : cases) {
        // Without this, the calls of earlier cases would be counted too.
        record.calls.clear();
        EXPECT_EQ(c.rc, module(c.line)) << c.line;
        if (c.call) {
            ASSERT_EQ(1u, record.calls.size()) << c.line;
            EXPECT_EQ(c.call, record.calls[0]) << c.line;
        } else {
            EXPECT_TRUE(record.calls.empty()) << c.line;
        }
    }
}

TEST_F(HostCommands, ShowMakesBareNamesAbsoluteAndAnswersTheCallbacksResult)
{
    register_callbacks();
    ASSERT_EQ(0, make_directory(host(), "d"));
    ASSERT_EQ(0, make_directory(host(), "d/e"));
    name_entry *d = nullptr;
    ASSERT_EQ(0, resolve_directory(host(), "/d", &d));
    *sys() = d;  // as "cd d" leaves it

    record.answer = 42;
    EXPECT_EQ(42, module("show name"));
    EXPECT_EQ(42, module("show e/name"));
    ASSERT_EQ(2u, record.calls.size());
    // rfind with position 0 asks whether the text starts with this path. A bare name gets the
    // current directory in front; a name with a slash in it is passed on as typed.
    EXPECT_EQ(0u, record.calls[0].rfind("/d/name ", 0));
    EXPECT_EQ(0u, record.calls[1].rfind("e/name ", 0));
    // The callback gets the handle the command ran with: the current directory.
    EXPECT_EQ(sys(), record.root);
}

TEST_F(HostCommands, ShowfzAndDraw)
{
    register_callbacks();
    // showfz hands this code on, but draw answers 0 because no failing_name is set.
    record.answer = -7;
    EXPECT_EQ(ERR_BAD_PARAMETERS, module("showfz"));
    EXPECT_EQ(-7, module("showfz some/fz"));
    EXPECT_EQ(0, module("draw"));
    EXPECT_EQ(0, module("draw a b c"));
    // The refused "showfz" left no call. draw without names calls update once with null, otherwise
    // once per name in the order of the line.
    const std::vector<std::string> expected = {"showfz some/fz", "update (null)", "update a",
                                               "update b", "update c"};
    EXPECT_EQ(expected, record.calls);
}

// draw answers what the host's update answers, as show does: the first
// name that fails ends the word with its code.
TEST_F(HostCommands, DrawAnswersTheFirstFailingUpdate)
{
    register_callbacks();
    record.answer = ERR_NOT_FOUND;
    // In the second case "c" must be missing from the calls: draw stops at the first failure. In
    // the third the failing name is not on the line, so all updates answer 0.
    const struct {
        const char *line;
        const char *failing;
        int rc;
        std::vector<std::string> calls;
    } cases[] = {
        {"draw nosuch", "nosuch", ERR_NOT_FOUND, {"update nosuch"}},
        {"draw a nosuch c", "nosuch", ERR_NOT_FOUND, {"update a", "update nosuch"}},
        {"draw a b", "nosuch", 0, {"update a", "update b"}},
    };
    for (const auto &c : cases) {
        record.calls.clear();
        record.failing_name = c.failing;
        EXPECT_EQ(c.rc, module(c.line)) << c.line;
        EXPECT_EQ(c.calls, record.calls) << c.line;
    }
}

// A callback that fails its line says why in the line under the code's,
// when it noted the detail for the code it answers (or for any code); a
// detail noted for another code, or outside the line, is not printed.
TEST_F(HostCommands, ACallbackNotesTheDetailOfItsFailure)
{
    register_callbacks();
    const char *why = "Invalid value 40000 for option -w of show (from 0 to 32767)";
    // A note for code 0 fits whatever code the callback answers, a note for another code is
    // dropped, and a line that succeeds prints nothing even if a detail was noted.
    const struct {
        int answer;
        int detail_code;
        const char *detail;
        const char *printed;
    } cases[] = {
        {ERR_BAD_PARAMETERS, ERR_BAD_PARAMETERS, why,
         " Returned error -3: Invalid parameter(s) for command\n  Invalid value 40000 for option -w of show (from 0 "
         "to 32767)"},
        {ERR_BAD_PARAMETERS, 0, "what went wrong", " Returned error -3: Invalid parameter(s) for command\n  what "
                                                  "went wrong"},
        {ERR_BAD_PARAMETERS, ERR_NOT_FOUND, why, " Returned error -3: Invalid parameter(s) for command"},
        {0, ERR_BAD_PARAMETERS, why, ""},
        {ERR_BAD_PARAMETERS, ERR_BAD_PARAMETERS, nullptr, " Returned error -3: Invalid parameter(s) for command"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printed);
        record.answer = c.answer;
        record.detail_code = c.detail_code;
        record.detail = c.detail;
        EXPECT_EQ(c.printed, joined(run("show g -w 40000", 0).printed));
    }
    EXPECT_EQ(ERR_BAD_PARAMETERS, RIL_note_error_detail(0, nullptr));
    // The note is accepted, yet the line run next prints no detail, so it does not carry over into
    // that line. That line still fails because `answer` keeps the value of the last case.
    EXPECT_EQ(0, RIL_note_error_detail(0, "noted before the line"));
    record.detail = nullptr;
    EXPECT_EQ(" Returned error -3: Invalid parameter(s) for command", joined(run("show g", 0).printed));
}

TEST_F(HostCommands, CallbacksThatRunCommandsDoNotDisturbTheNamesRead)
{
    register_callbacks();
    // The nested line runs at each update, so "second" and "third" arrive intact only if draw
    // keeps the names somewhere this line does not overwrite. The same holds for the macro and
    // parameters of show.
    record.line_to_run = "@echo overwriting the token arena with other texts entirely";
    EXPECT_EQ(0, module("draw first second third"));
    EXPECT_EQ(0, module("show g -mac the_macro -params p1 p2; -hide"));
    const std::vector<std::string> expected = {"update first", "update second", "update third",
                                               "/g 0 0 0 0 the_macro p1 p2 1"};
    EXPECT_EQ(expected, record.calls);
}

}  // namespace
}  // namespace ril

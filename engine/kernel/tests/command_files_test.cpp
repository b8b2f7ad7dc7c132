#include <gtest/gtest.h>

#include <pthread.h>

#include <optional>
#include <string>
#include <vector>

#include "kernel/executor/command_files.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/executor/executor.h"
#include "kernel/executor/substitution.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "testing/field_fixtures.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

using lines = std::vector<std::string>;

class CommandFiles : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        dir_.enter();
        store_include_path("./");
    }

    // The strings of a macro, a null one as "(null)".
    lines macro(const std::string &name)
    {
        int type = TYPE_STRING, usage = USAGE_FIELD, count = 0;
        void *data = nullptr;
        if (get_entry_data(host(), ("/macros/" + name).c_str(), &type, &usage, &count, &data) != 0)
            return {"(no macro)"};
        lines out;
        for (int i = 0; i < count; i++) {
            const char *s = static_cast<char **>(data)[i];
            out.emplace_back(s ? s : "(null)");
        }
        return out;
    }

    ScratchDir dir_;
};

TEST_F(CommandFiles, SearchPathEntriesAreTriedInOrder)
{
    dir_.write("a/both.cmd", "");
    dir_.write("b/both.cmd", "");
    dir_.write("b/only_b.cmd", "");
    dir_.write("b/sub/deep.cmd", "");
    dir_.write("b/dir.cmd/x", "");
    ASSERT_EQ(0, store_include_path(";a;;b/"));
    struct {
        const char *name;
        int rc;
        const char *found;
    } cases[] = {
        {"both.cmd", 0, "a/both.cmd"},
        {"only_b.cmd", 0, "b/only_b.cmd"},
        {"sub/deep.cmd", 0, "b/sub/deep.cmd"},  // a directory part is appended whole
        {"dir.cmd", -320, nullptr},             // a directory is no command file
        {"none.cmd", -320, nullptr},
    };
    for (const auto &c : cases) {
        std::string name = c.name;
        EXPECT_EQ(c.rc, find_command_file(name)) << c.name;
        if (c.found) {
            EXPECT_EQ(c.found, name);
        }
    }
    std::string absolute = dir_.file("a/both.cmd");
    long mtime = -1;
    EXPECT_EQ(0, find_command_file(absolute, &mtime));
    EXPECT_GT(mtime, 0);
    absolute = dir_.file("none.cmd");
    EXPECT_EQ(-320, find_command_file(absolute));

    ASSERT_EQ(0, store_include_path(std::string(2048, 'p').c_str()));
    std::string name = "x.cmd";
    EXPECT_EQ(ERR_LINE_TOO_LONG, find_command_file(name));
    ASSERT_EQ(0, store_include_path("a"));
    name = std::string(2046, 'n');
    EXPECT_EQ(ERR_LINE_TOO_LONG, find_command_file(name));
}

TEST_F(CommandFiles, LogicalLines)
{
    script_file f;
    f.text = "echo \"a # b\" # c\n"
             "one \\\n"
             "two \\\r\n"
             "three  \t\r\n"
             "cut\\# the backslash joins\n"
             "next\n"
             "\n"
             + std::string(5000, 'L') + "\n"
             "last\\";
    lines got;
    std::string line;
    while (read_script_line(f, line))
        got.push_back(line);
    EXPECT_EQ(lines({"echo \"a # b\"", "one two three", "cutnext", "", std::string(5000, 'L'), "last"}), got);
}

// A quote left open at a continuation stays open in the lines that follow
// (a line of a backslash alone too): a "#" there is text, and one after the
// quote closes starts the comment.
TEST_F(CommandFiles, QuoteOpenAcrossContinuations)
{
    script_file f;
    f.text = "echo \"a \\\n"
             "\\\n"
             "# b\" # c\n"
             "echo \"d\" \\\n"
             "# e\n";
    lines got;
    std::string line;
    while (read_script_line(f, line))
        got.push_back(line);
    EXPECT_EQ(lines({"echo \"a # b\"", "echo \"d\""}), got);
}

// Continuations are joined in time linear in the text, and a logical line
// longer than any command line can be stops the read: the file answers -5
// and nothing of it runs.
TEST_F(CommandFiles, ContinuationsStopAtTheLineLimit)
{
    std::string many;
    for (int i = 0; i < 200000; i++)
        many += "echo a \\\n";
    script_file f;
    f.text = many + "echo b\n";
    std::string line;
    EXPECT_FALSE(read_script_line(f, line));
    EXPECT_EQ(ERR_LINE_TOO_LONG, f.failure);
    EXPECT_FALSE(read_script_line(f, line));

    // The longest line that can run is read whole, continuations and all.
    script_file at_limit;
    const std::string half(max_substituted_line / 2, 'x');
    at_limit.text = half + "\\\n" + half + "\n";
    ASSERT_TRUE(read_script_line(at_limit, line));
    EXPECT_EQ(half + half, line);
    EXPECT_EQ(0, at_limit.failure);

    dir_.write("long.cmd", "echo first\n" + many + "echo b\n");
    line_run r = run("@runcmd long.cmd");
    EXPECT_EQ(ERR_REPORTED, r.result);
    // "echo first" never ran.
    EXPECT_EQ(lines({" Returned error -5: Command line too long",
                     "  In ./long.cmd, the line from line 2 is longer than 8192 characters"}),
              r.printed);
}

TEST_F(CommandFiles, BlocksDefineMacros)
{
    dir_.write("blocks.cmd",
               "echo start\n"
               "BeginMacro outer.m\n"
               "echo in outer $1\n"
               "BeginMacro inner\n"
               "echo in inner\n"
               "EndMacro\n"
               "echo outer end\n"
               "EndMacro\n"
               "Begin run.now a b\n"
               "echo running $1 $2\n"
               "Begin nested x\n"
               "echo nested $1\n"
               "EndBegin\n"
               "EndBegin\n"
               "echo end\n");
    line_run r = run("@runcmd blocks.cmd");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(lines({"RIL> echo start", "start", "RIL> run.now a b", "RIL> echo running a b", "running a b",
                     "RIL> nested x", "RIL> echo nested x", "nested x", "RIL> echo end", "end"}),
              r.printed);  // no "too few lines" or "too many lines" message
    EXPECT_EQ(lines({"0", "echo in outer $1", "echo outer end"}), macro("outer_m"));
    EXPECT_EQ(lines({"0", "echo in inner"}), macro("inner"));
    EXPECT_EQ(lines({"0", "echo running $1 $2", "nested x"}), macro("run_now"));
    EXPECT_EQ(lines({"0", "echo nested $1"}), macro("nested"));
    lines file = macro("blocks_cmd");
    ASSERT_EQ(4u, file.size());
    EXPECT_EQ(lines({"echo start", "run.now a b", "echo end"}), lines(file.begin() + 1, file.end()));
}

TEST_F(CommandFiles, AnExistingBlockMacroIsSkipped)
{
    ASSERT_EQ(0, put_string_field(host(), "/macros/m", {"0", "echo first"}));
    dir_.write("again.cmd",
               "BeginMacro m\n"
               "echo second\n"
               "EndMacro\n"
               "echo after the block\n"
               "Begin m x\n"
               "echo third\n"
               "EndBegin\n"
               "echo last\n");
    line_run r = run("@again.cmd");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(lines({"RIL> echo after the block", "after the block", "RIL> m x", "RIL> echo first", "first",
                     "RIL> echo last", "last"}),
              r.printed);
    EXPECT_EQ(lines({"0", "echo first"}), macro("m"));
}

TEST_F(CommandFiles, BlockErrors)
{
    struct {
        const char *text;
        int rc;
    } cases[] = {
        {"echo x\nEndMacro\n", -2004},
        {"EndBegin\n", -2004},
        {"BeginMacro m\necho x\n", -2003},
        {"Begin m\necho x\n", -2003},
        {"BeginMacro a\nEndMacro\nEndMacro\n", -2004},
    };
    for (const auto &c : cases) {
        script_file f;
        f.text = c.text;
        EXPECT_EQ(c.rc, read_command_block(host(), "/macros/t", f, nullptr, 0, 0, 0)) << c.text;
    }
    script_file f;
    std::string line = "BeginMacro ";
    EXPECT_EQ(-2002, define_block_macro(host(), false, line, 0, f, "EndMacro"));
    line = "Begin \t";
    EXPECT_EQ(-2002, define_block_macro(host(), true, line, 0, f, "EndBegin"));
}

// depth BeginMacro blocks, one inside the other, named prefix0, prefix1,
// ...; the innermost echoes.
std::string nested_macros(int depth, const std::string &prefix = "m")
{
    std::string text;
    for (int i = 0; i < depth; i++)
        text += "BeginMacro " + prefix + std::to_string(i) + "\n";
    text += "echo inside\n";
    for (int i = 0; i < depth; i++)
        text += "EndMacro\n";
    return text;
}

// Runs f on a thread with a stack of the given size, as a host's worker
// thread may have: the block reader must not need more for any file.
template <class F>
void on_small_stack(size_t stack_bytes, F f)
{
    pthread_attr_t attr;
    ASSERT_EQ(0, pthread_attr_init(&attr));
    ASSERT_EQ(0, pthread_attr_setstacksize(&attr, stack_bytes));
    pthread_t thread;
    auto run = [](void *arg) -> void * {
        (*static_cast<F *>(arg))();
        return nullptr;
    };
    ASSERT_EQ(0, pthread_create(&thread, &attr, run, &f));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST_F(CommandFiles, BlocksNestAsDeepAsRunsDo)
{
    dir_.write("deep.cmd", nested_macros(max_command_nesting));
    EXPECT_EQ(0, run("@runcmd deep.cmd").result);
    EXPECT_EQ(lines({"0", "echo inside"}), macro("m" + std::to_string(max_command_nesting - 1)));

    // One more level is refused with the nesting message, through the
    // trace of the files that ran it, before any macro of the file is made.
    dir_.write("deeper.cmd", nested_macros(max_command_nesting + 1, "n"));
    dir_.write("outer.cmd", "runcmd deeper.cmd\n");
    line_run r = run("@runcmd outer.cmd");
    EXPECT_EQ(ERR_REPORTED, r.result);
    EXPECT_EQ(lines({"RIL> runcmd deeper.cmd", " Command file blocks nested deeper than 256 levels",
                     " Returned error -1: General error for different purposes (not documented)",
                     " In outer.cmd, line 1: runcmd deeper.cmd", " Called from: @runcmd outer.cmd"}),
              r.printed);
    EXPECT_EQ(lines({"(no macro)"}), macro("n0"));
}

TEST_F(CommandFiles, DeepFilesAreRefusedOnASmallStack)
{
    // Once the reader recursed once per level and scanned the rest of the
    // file on each: 20000 levels overflowed the stack after half a minute.
    dir_.write("deep.cmd", nested_macros(20000));
    int result = 0;
    // Half a default thread stack holds the 256 levels the reader allows,
    // with the frames the sanitizers make; 20000 levels would need hundreds
    // of megabytes.
    on_small_stack(4096 * 1024, [&] { result = run("@runcmd deep.cmd").result; });
    EXPECT_EQ(ERR_REPORTED, result);
    EXPECT_EQ(lines({"(no macro)"}), macro("m0"));
}

// Editors save line ends as CR LF, LF or a CR alone, and may put a UTF-8
// byte-order mark first: every file runs each of its lines, blocks
// included, and names a failing line by the same number.
TEST_F(CommandFiles, EveryLineEndAndAByteOrderMarkReadAlike)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"lf", "echo one\nBeginMacro m\necho in m\nEndMacro\nm\nnosuch\n"},
        {"crlf", "echo one\r\nBeginMacro m\r\necho in m\r\nEndMacro\r\nm\r\nnosuch\r\n"},
        {"cr", "echo one\rBeginMacro m\recho in m\rEndMacro\rm\rnosuch\r"},
        {"mixed", "echo one\r\nBeginMacro m\recho in m\nEndMacro\r\rm\nnosuch"},
        {"bom", bom + "echo one\nBeginMacro m\necho in m\nEndMacro\nm\nnosuch\n"},
        {"bom_cr", bom + "echo one\rBeginMacro m\recho in m\rEndMacro\rm\rnosuch\r"},
    };
    for (const auto &c : cases) {
        const std::string file = std::string(c.name) + ".cmd";
        dir_.write(file, c.text);
        run("@if -exist /macros/m -cmd @rm /macros/m:");
        const int line = std::string(c.name) == "mixed" ? 7 : 6;
        EXPECT_EQ(lines({"RIL> echo one", "one", "RIL> m", "RIL> echo in m", "in m", "RIL> nosuch",
                         " Returned error -320: No such command or script file",
                         "  No command word, macro or command file named nosuch",
                         " In " + file + ", line " + std::to_string(line) + ": nosuch",
                         " Called from: @runcmd " + file}),
                  run("@runcmd " + file).printed)
            << c.name;
    }
}

TEST_F(CommandFiles, FileIsReadAgainWhenItsTimeChanges)
{
    dir_.write("f.cmd", "echo one\n");
    dir_.set_mtime("f.cmd", 1000000000);
    EXPECT_EQ(lines({"one"}), said("@f.cmd"));
    EXPECT_EQ(lines({"1000000000", "echo one"}), macro("f_cmd"));

    // Same time: the stored macro runs, the file is not read.
    dir_.write("f.cmd", "echo two\n");
    dir_.set_mtime("f.cmd", 1000000000);
    EXPECT_EQ(lines({"one"}), said("@f.cmd"));

    dir_.set_mtime("f.cmd", 1000000001);
    EXPECT_EQ(lines({"two"}), said("@runcmd f.cmd"));

    // Without its file the macro runs as it is.
    std::remove(dir_.file("f.cmd").c_str());
    EXPECT_EQ(lines({"two"}), said("@f.cmd"));
}

TEST_F(CommandFiles, MacroReplacedWhileItRuns)
{
    // sub/f.cmd has the macro name of f.cmd: running it replaces the macro
    // whose lines the outer run is walking.
    dir_.write("f.cmd", "runcmd sub/f.cmd\necho outer goes on\n");
    dir_.write("sub/f.cmd", "echo inner\n");
    dir_.set_mtime("sub/f.cmd", 1);
    EXPECT_EQ(lines({"RIL> runcmd sub/f.cmd", "RIL> echo inner", "inner", "RIL> echo outer goes on",
                     "outer goes on"}),
              run("@runcmd f.cmd").printed);
    EXPECT_EQ(lines({"1", "echo inner"}), macro("f_cmd"));
}

TEST_F(CommandFiles, NullAndOddMacroElements)
{
    ASSERT_EQ(0, put_string_field(host(), "/macros/n", {std::nullopt, std::nullopt, "echo after"}));
    EXPECT_EQ(0, run("n").result);
    EXPECT_EQ(lines({"after"}), said("@n"));
    ASSERT_EQ(0, put_string_field(host(), "/macros/e", {}));
    EXPECT_EQ(0, run("e").result);
    ASSERT_EQ(0, put_string_field(host(), "/macros/t", {"not a time", "echo t"}));
    EXPECT_EQ(lines({"t"}), said("@t"));
    ASSERT_EQ(0, put_int_field(host(), "/macros/i", {1}));
    EXPECT_EQ(lines({" Returned error -118: Referred entry has different type or usage"}), run("@i").printed);
}

TEST_F(CommandFiles, ArgumentsOfARun)
{
    dir_.write("args.cmd", "echo [$?] [$1] [$2]\n");
    EXPECT_EQ(lines({"[2] [\"a b\"] [c]"}), said("@runcmd args.cmd  \"a b\"   c"));
    EXPECT_EQ(lines({"RIL> echo [$?] [$1] [$2]", " Returned error -3: Invalid parameter(s) for command",
                     " In args.cmd, line 1: echo [$?] [$1] [$2]", " Called from: @runcmd args.cmd"}),
              run("@runcmd args.cmd").printed);
    EXPECT_EQ(ERR_LINE_TOO_LONG, run_script(sys(), "args.cmd", nullptr, std::string(2048, 'a').c_str()));
    EXPECT_EQ(0, run_script(sys(), "args.cmd", nullptr, (std::string(2044, ' ') + "a b").c_str()));
    EXPECT_EQ(ERR_BAD_PARAMETERS, run_script(sys(), "args.cmd", nullptr, "\"a"));
    EXPECT_EQ(-320, run_script(sys(), "missing.cmd", nullptr, nullptr));
    EXPECT_EQ("sub_f_cmd", macro_name_of("a/sub.f.cmd"));
}

}  // namespace
}  // namespace ril

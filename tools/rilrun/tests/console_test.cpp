// The console of rilrun as a user meets it at a terminal (console_harness.h).
#include "console_harness.h"

namespace {

using namespace rilrun_console;

TEST(RilrunConsole, BannerSaysHowToLeaveAndHowToGetHelp)
{
    scratch_home home;
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.expect("\"help\" shows the general help")) << c.shown();
    ASSERT_TRUE(c.expect("\"exit\", \"quit\" or Ctrl-D ends the console")) << c.shown();
    ASSERT_TRUE(c.prompted());
    c.type("\004");
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

// The exit words end the console at once and reach no engine; any other
// spelling is a command word like the rest.
TEST(RilrunConsole, ExitWordsEndTheConsoleWithoutReachingTheEngine)
{
    for (const char *word : {"EXIT", "exit", "QUIT", "quit"}) {
        scratch_home home;
        console c(home);
        ASSERT_TRUE(c.started());
        ASSERT_TRUE(c.enter(word));
        EXPECT_EQ(0, c.exit_status()) << word << "\n" << c.shown();
        EXPECT_EQ(std::string::npos, c.shown().find("Returned error")) << word << "\n" << c.shown();
    }
    scratch_home home;
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.enter("Exit"));
    EXPECT_TRUE(c.expect("Exit\r\n")) << c.shown();
    EXPECT_TRUE(c.expect("Returned error -320")) << c.shown();
    ASSERT_TRUE(c.enter("echo still here"));
    EXPECT_TRUE(c.expect("\r\nstill here\r\n")) << c.shown();
    ASSERT_TRUE(c.prompted());
    c.type("\004");
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

// A typed line shows once, as typed after the prompt, and its output follows
// it: the engine does not echo it again.
TEST(RilrunConsole, ATypedLineShowsOnce)
{
    scratch_home home;
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.enter("echo once"));
    ASSERT_TRUE(c.expect("echo once\r\nonce\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("nosuchword"));
    ASSERT_TRUE(c.expect("nosuchword\r\n Returned error -320")) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
    EXPECT_EQ(std::string::npos, c.shown().find("RIL> ")) << c.shown();
    EXPECT_EQ(c.shown().find("echo once"), c.shown().rfind("echo once")) << c.shown();
}

// Up and Down walk the lines typed before; the arrows, Left and Ctrl-L edit
// the line and never become part of it.
TEST(RilrunConsole, LinesAreRecalledAndEdited)
{
    scratch_home home;
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.enter("echo one"));
    ASSERT_TRUE(c.expect("\r\none\r\n"));
    ASSERT_TRUE(c.enter("echo two"));
    ASSERT_TRUE(c.expect("\r\ntwo\r\n"));
    ASSERT_TRUE(c.enter(up + up));
    EXPECT_TRUE(c.expect("\r\none\r\n")) << c.shown();
    ASSERT_TRUE(c.enter(up + up + up + down));
    EXPECT_TRUE(c.expect("\r\ntwo\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("echo wrld" + left + left + left + "o"));
    EXPECT_TRUE(c.expect("\r\nworld\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("echo \014clear"));
    EXPECT_TRUE(c.expect("\r\nclear\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("quit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

// The history is kept in the user's config folder for the next session.
TEST(RilrunConsole, HistoryOutlivesTheSession)
{
    scratch_home home;
    {
        console first(home);
        ASSERT_TRUE(first.started());
        ASSERT_TRUE(first.enter("echo kept"));
        ASSERT_TRUE(first.enter("quit"));
        ASSERT_EQ(0, first.exit_status()) << first.shown();
    }
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/.config/ril/history"));
    console second(home);
    ASSERT_TRUE(second.started());
    ASSERT_TRUE(second.enter(up));
    EXPECT_TRUE(second.expect("\r\nkept\r\n")) << second.shown();
    ASSERT_TRUE(second.enter("exit"));
    EXPECT_EQ(0, second.exit_status()) << second.shown();
}

// The shell's main console keeps its lines in the same file, every special
// byte written as a backslash and three octal digits: the console reads
// them as its own.
TEST(RilrunConsole, LinesTheShellKeptAreRecalled)
{
    scratch_home home;
    std::filesystem::create_directories(home.path() + "/.config/ril");
    std::ofstream(home.path() + "/.config/ril/history")
        << "_HiStOrY_V2_\necho\\040from\\040the\\040shell\\134\\134x\\011y\n";
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.enter(up));
    // The recalled line as typed, then what the engine makes of it (a
    // backslash pair quotes nothing and goes).
    EXPECT_TRUE(c.expect("echo from the shell\\\\x")) << c.shown();
    EXPECT_TRUE(c.expect("\r\nfrom the shellx\ty\r\n")) << c.shown();
    ASSERT_TRUE(c.enter("exit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

}  // namespace

// The console of rilrun as a user meets it at a terminal: rilrun runs on a
// pseudo-terminal, the test types keys and reads what the terminal shows.
// Each child has a deadline; one still running then is killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr auto deadline = std::chrono::seconds(20);
const std::string up = "\033[A", down = "\033[B", left = "\033[D";

// A folder that stands in for the user's home, removed with the object.
class scratch_home {
public:
    scratch_home()
    {
        char pattern[] = "/tmp/rilrun-console-XXXXXX";
        if (mkdtemp(pattern))
            path_ = pattern;
        std::ofstream(path_ + "/ril.ini") << "[RIL]\n";
    }
    ~scratch_home()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_home(const scratch_home &) = delete;
    scratch_home &operator=(const scratch_home &) = delete;
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// rilrun on a pseudo-terminal, its home and working folder the scratch home.
class console {
public:
    explicit console(const scratch_home &home)
    {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            setenv("HOME", home.path().c_str(), 1);
            setenv("RIL_PROFILE", (home.path() + "/ril.ini").c_str(), 1);
            setenv("TERM", "vt100", 1);
            if (chdir(home.path().c_str()) == 0)
                execl(RILRUN_PATH, "rilrun", static_cast<char *>(nullptr));
            _exit(127);
        }
        until_ = std::chrono::steady_clock::now() + deadline;
    }
    ~console()
    {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }
    console(const console &) = delete;
    console &operator=(const console &) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0; }

    void type(const std::string &keys)
    {
        ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(master_, keys.data(), keys.size()));
    }

    // Reads until the terminal has shown text after what was expected last;
    // false at the deadline or when the console ends first.
    bool expect(const std::string &text)
    {
        size_t at;
        while ((at = shown_.find(text, seen_)) == std::string::npos)
            if (!read_more())
                return false;
        seen_ = at + text.size();
        return true;
    }

    // Waits for the prompt and for the line editor to read keys one by one
    // (keys typed before would meet the terminal's own line discipline).
    bool prompted()
    {
        if (!expect("> "))
            return false;
        termios mode{};
        while (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON)) {
            if (std::chrono::steady_clock::now() >= until_)
                return false;
            usleep(1000);
        }
        return true;
    }

    // At the next prompt, types the keys and Return.
    bool enter(const std::string &keys)
    {
        if (!prompted())
            return false;
        type(keys + "\r");
        return true;
    }

    // The exit status once the console has ended by itself; -1 when it is
    // still running at the deadline.
    int exit_status()
    {
        while (status_ < 0) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else if (!read_more() && std::chrono::steady_clock::now() >= until_)
                break;
        }
        return status_;
    }

    const std::string &shown() const { return shown_; }

private:
    bool read_more()
    {
        auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            until_ - std::chrono::steady_clock::now()).count();
        pollfd p{master_, POLLIN, 0};
        if (left_ms <= 0 || poll(&p, 1, static_cast<int>(left_ms)) <= 0)
            return false;
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) {
            usleep(10000);  // the child closed the terminal and is ending
            return false;
        }
        shown_.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int status_ = -1;
    std::string shown_;
    size_t seen_ = 0;
    std::chrono::steady_clock::time_point until_;
};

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
        EXPECT_EQ(std::string::npos, c.shown().find("RIL> ")) << word << "\n" << c.shown();
    }
    scratch_home home;
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.enter("Exit"));
    EXPECT_TRUE(c.expect("RIL> Exit")) << c.shown();
    EXPECT_TRUE(c.expect("Returned error -320")) << c.shown();
    ASSERT_TRUE(c.enter("echo still here"));
    EXPECT_TRUE(c.expect("RIL> echo still here")) << c.shown();
    ASSERT_TRUE(c.prompted());
    c.type("\004");
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

// Up and Down walk the lines typed before; the arrows, Left and Ctrl-L edit
// the line and never become part of it.
TEST(RilrunConsole, LinesAreRecalledAndEdited)
{
    scratch_home home;
    console c(home);
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(c.enter("echo one"));
    ASSERT_TRUE(c.expect("RIL> echo one"));
    ASSERT_TRUE(c.enter("echo two"));
    ASSERT_TRUE(c.expect("RIL> echo two"));
    ASSERT_TRUE(c.enter(up + up));
    EXPECT_TRUE(c.expect("RIL> echo one\r\none")) << c.shown();
    ASSERT_TRUE(c.enter(up + up + up + down));
    EXPECT_TRUE(c.expect("RIL> echo two\r\ntwo")) << c.shown();
    ASSERT_TRUE(c.enter("echo wrld" + left + left + left + "o"));
    EXPECT_TRUE(c.expect("RIL> echo world\r\nworld")) << c.shown();
    ASSERT_TRUE(c.enter("echo \014clear"));
    EXPECT_TRUE(c.expect("RIL> echo clear\r\nclear")) << c.shown();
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
    EXPECT_TRUE(second.expect("RIL> echo kept\r\nkept")) << second.shown();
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
    // The recalled line as typed, then as the engine runs it (a backslash
    // pair quotes nothing and goes).
    EXPECT_TRUE(c.expect("echo from the shell\\\\x")) << c.shown();
    EXPECT_TRUE(c.expect("RIL> echo from the shellx\ty\r\nfrom the shellx\ty")) << c.shown();
    ASSERT_TRUE(c.enter("exit"));
    EXPECT_EQ(0, c.exit_status()) << c.shown();
}

}  // namespace

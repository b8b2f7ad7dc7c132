// rilrun's console as a user meets it at a terminal: rilrun runs on a
// pseudo-terminal, the test types keys and reads what the terminal shows.
// Each wait for what the terminal shows has a deadline of its own, long
// enough for a busy machine; a child still running at the end is killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace rilrun_console {

constexpr auto deadline = std::chrono::seconds(60);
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
    pid_t pid() const { return pid_; }

    void type(const std::string &keys)
    {
        at_prompt_ = false;
        ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(master_, keys.data(), keys.size()));
    }

    // Reads until the terminal has shown text after what was expected last;
    // false at the deadline (or the shorter time given) or when the console
    // ends first.
    bool expect(const std::string &text, std::chrono::steady_clock::duration within = deadline)
    {
        const auto until = std::chrono::steady_clock::now() + within;
        size_t at;
        while ((at = shown_.find(text, seen_)) == std::string::npos)
            if (!read_more(until))
                return false;
        seen_ = at + text.size();
        return true;
    }

    // Waits for the prompt and for the line editor to read keys one by one
    // (keys typed before would meet the terminal's own line discipline);
    // at once when a prompt was waited for and nothing typed since.
    // The prompt stands at the start of a line: the "RIL> " of a line a
    // command file runs is none. Output is read on while the line editor
    // is awaited, so that a console with much to print is never held up.
    bool prompted()
    {
        if (at_prompt_)
            return true;
        const auto until = std::chrono::steady_clock::now() + deadline;
        size_t at;
        while ((at = prompt_from(seen_)) == std::string::npos)
            if (!read_more(until))
                return false;
        seen_ = at + 2;
        termios mode{};
        while (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON)) {
            if (std::chrono::steady_clock::now() >= until)
                return false;
            read_more(std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)));
        }
        at_prompt_ = true;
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
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (status_ < 0) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            else if (!read_more(until) && std::chrono::steady_clock::now() >= until)
                break;
        }
        return status_;
    }

    const std::string &shown() const { return shown_; }

private:
    size_t prompt_from(size_t from) const
    {
        for (size_t at = shown_.find("> ", from); at != std::string::npos; at = shown_.find("> ", at + 1))
            if (at == 0 || shown_[at - 1] == '\n' || shown_[at - 1] == '\r')
                return at;
        return std::string::npos;
    }

    bool read_more(std::chrono::steady_clock::time_point until)
    {
        auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now()).count();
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
    bool at_prompt_ = false;  // a prompt was waited for and nothing typed since
};

}  // namespace rilrun_console

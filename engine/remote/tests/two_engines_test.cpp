// Two engines as two rilrun processes on loopback: one receives, the other
// sends, each through its command file. Every child has a deadline; one
// still running then is killed and the test fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "remote/rendezvous.h"
#include "remote/socket_io.h"
#include "testing/scratch_dir.h"

extern char **environ;

namespace ril {
namespace {

constexpr int child_deadline_ms = 30000;

// A free UDP port outside the discovery ports, so no group is joined.
uint16_t free_port()
{
    for (;;) {
        socket_fd fd(open_bound_udp_socket(loopback_address, 0));
        int port = local_port(fd.get());
        if (port > 0 && (port < 30003 || port > 30007))
            return static_cast<uint16_t>(port);
    }
}

class rilrun_child {
public:
    rilrun_child(const std::string &file, const std::vector<std::string> &args, int deadline_ms = child_deadline_ms)
    {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        std::vector<std::string> words = {RILRUN_PATH, "-I", "./", "-x", file};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, RILRUN_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_fds[1]);
        out_ = pipe_fds[0];
        deadline_ = steady_now_ms() + deadline_ms;
    }
    ~rilrun_child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
    bool started() const { return pid_ > 0; }
    void kill_now()
    {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // Reads until a line equal to `line` has been printed; false at the deadline or the end.
    bool wait_for_line(const std::string &line)
    {
        while (text_.find("\n" + line + "\n") == std::string::npos && text_.rfind(line + "\n", 0) != 0)
            if (!read_more())
                return false;
        return true;
    }
    // Reads to the end and reaps the child; false when it outlived its deadline.
    bool finish(int *exit_code)
    {
        while (read_more()) {
        }
        while (steady_now_ms() < deadline_) {
            int status = 0;
            pid_t got = waitpid(pid_, &status, WNOHANG);
            if (got == pid_) {
                pid_ = -1;
                *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            }
            usleep(10000);
        }
        return false;
    }
    const std::string &text() const { return text_; }

private:
    bool read_more()
    {
        int left = remaining_ms(deadline_);
        if (left <= 0)
            return false;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            return false;
        char buffer[4096];
        ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int64_t deadline_ = 0;
    std::string text_;
};

bool has_line(const std::string &text, const std::string &line)
{
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l == line)
            return true;
    return false;
}

std::string file_text(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The receiver takes a frame, a matrix, a macro and a field from any peer,
// so it gives the sender an id itself; the sender names the receiver by a
// peer table of one 127.0.0.1 row. A second frame of the same name is not
// kept there (-100), and its sender is told so (status 2).
const char *receiver_file = R"(stop -off
remoteinit -p $1 -sout st
echo init ${st}
remoteinit -p $1 -sout st
echo again ${st}
receive -d * -sout st -nout n
echo pending ${st}
echo READY
receiveb -d * -sout st -nout n -tout t -idout i
echo frame ${st} ${n} ${t} ${i}
viewdata df
receiveb -d * -sout st
echo frame again ${st}
receiveb -x * -sout st -nout n -tout t -idout i
echo matrix ${st} ${n} ${t} ${i}
savem -in mx -out mx.txt
receive -a * -sout st
echo no macro for -a ${st}
receiveb -m * -sout st -nout n -tout t -idout i
echo macro ${st} ${n} ${t} ${i}
viewdata /macros/proc_cmd
receiveb -f got -sout st -nout n -idout i
viewdata got
echo field ${st} ${n} ${i}
idlist -d ids
viewdata ids.IP
remoteend -sout st
echo end ${st}
)";

const char *sender_file = R"(stop -off
setdata -f peers.ID -vals 0=0; -len 1 -t int
setdata -f peers.IP -vals 0=127.0.0.1; -len 1 -t string
setdata -f peers.PORT -vals 0=$2; -len 1 -t int
remoteinit -p $1 -d peers -sout st
echo init ${st}
setdata -f df.i -vals 0=1 1=-2 2=3; -len 3 -t int
setdata -f df.f -vals 0=0.5 1=1.5 2=-2; -len 3 -t float
setdata -f df.s -vals 0=ab 1=cd 2=ef; -len 3 -t string
sendb -a df -id 0 -sout st -idout i -tout t -nout n
echo sent frame ${st} ${i} ${t} ${n}
sendb -d df -id 0 -sout st
echo refused ${st}
matrix mx [1, 2, 3; 4, 5, 6]
sendb -x mx -id 0 -sout st
echo sent matrix ${st}
sendb -m proc.cmd -id 0 -sout st -nout n
echo sent macro ${st} ${n}
send -d df -id 0 -sout st
echo nobody waits ${st}
sendb -f df.s -id 0 -sout st
echo sent field ${st}
remoteend -sout st
echo end ${st}
)";

TEST(TwoEngines, ItemsMoveBetweenTwoRilrunProcesses)
{
    ScratchDir dir;
    dir.enter();
    dir.write("receiver.cmd", receiver_file);
    dir.write("sender.cmd", sender_file);
    dir.write("proc.cmd", "echo hello from proc\n");
    const std::string receiver_port = std::to_string(free_port());
    std::string sender_port;
    do
        sender_port = std::to_string(free_port());
    while (sender_port == receiver_port);

    rilrun_child receiver("receiver.cmd", {receiver_port});
    ASSERT_TRUE(receiver.started());
    ASSERT_TRUE(receiver.wait_for_line("READY")) << receiver.text();
    rilrun_child sender("sender.cmd", {sender_port, receiver_port});
    ASSERT_TRUE(sender.started());
    int sender_code = -1, receiver_code = -1;
    ASSERT_TRUE(sender.finish(&sender_code)) << sender.text();
    ASSERT_TRUE(receiver.finish(&receiver_code)) << receiver.text();
    const std::string &r = receiver.text();
    const std::string &s = sender.text();

    EXPECT_TRUE(has_line(r, "init 1")) << r;
    EXPECT_TRUE(has_line(r, "again 0")) << r;  // a second remoteinit: -1406
    EXPECT_NE(std::string::npos, r.find("Returned error -1406")) << r;
    EXPECT_TRUE(has_line(r, "pending 2")) << r;
    EXPECT_TRUE(has_line(r, "frame 1 df 100 0")) << r;
    EXPECT_TRUE(has_line(r, "frame again 0")) << r;
    EXPECT_NE(std::string::npos, r.find("Returned error -100")) << r;
    EXPECT_TRUE(has_line(r, "matrix 1 mx 150 0")) << r;  // the same peer keeps its id
    EXPECT_TRUE(has_line(r, "no macro for -a 2")) << r;
    EXPECT_TRUE(has_line(r, "macro 1 proc.cmd 1 0")) << r;
    EXPECT_NE(std::string::npos, r.find("echo hello from proc")) << r;
    EXPECT_TRUE(has_line(r, "field 1 got 0")) << r;
    EXPECT_NE(std::string::npos, r.find("127.0.0.1")) << r;
    EXPECT_TRUE(has_line(r, "end 1")) << r;

    EXPECT_TRUE(has_line(s, "init 1")) << s;
    EXPECT_TRUE(has_line(s, "sent frame 1 0 100 df")) << s;
    EXPECT_TRUE(has_line(s, "refused 2")) << s;
    EXPECT_TRUE(has_line(s, "sent matrix 1")) << s;
    EXPECT_TRUE(has_line(s, "sent macro 1 proc.cmd")) << s;
    EXPECT_TRUE(has_line(s, "nobody waits 2")) << s;
    EXPECT_TRUE(has_line(s, "sent field 1")) << s;
    EXPECT_TRUE(has_line(s, "end 1")) << s;

    // The frame's values, and the matrix in its element order.
    EXPECT_NE(std::string::npos, r.find("ab")) << r;
    EXPECT_NE(std::string::npos, r.find("-2")) << r;
    std::string matrix = file_text(dir.file("mx.txt"));
    EXPECT_LT(matrix.find('1'), matrix.find('4')) << matrix;
    EXPECT_LT(matrix.find('3'), matrix.find('4')) << matrix;
    EXPECT_EQ(0, sender_code);
    EXPECT_EQ(0, receiver_code);
}

// A collector takes one item and is killed (SIGKILL) while a second
// sender's offer is queued there, acknowledged: that sendb notices the
// collector is gone, within the gone time and a little, and ends with
// status 2 and a line saying so; its engine goes on.
TEST(TwoEngines, ASendbEndsWhenItsCollectorIsKilled)
{
    ScratchDir dir;
    dir.enter();
    dir.write("collector.cmd", R"(stop -off
remoteinit -p $1 -sout st
echo READY
receiveb -d * -sout st -nout n
echo took ${n}
receiveb -x * -sout st
)");
    dir.write("sender.cmd", R"(stop -off
setdata -f peers.ID -vals 0=0; -len 1 -t int
setdata -f peers.IP -vals 0=127.0.0.1; -len 1 -t string
setdata -f peers.PORT -vals 0=$2; -len 1 -t int
remoteinit -p $1 -d peers -sout st
setdata -f first.v -vals 0=1; -len 1 -t int
setdata -f second.v -vals 0=2; -len 1 -t int
sendb -d first -id 0 -sout st
echo sent first ${st}
sendb -d second -id 0 -sout st
echo sent second ${st}
echo alive
)");
    const std::string collector_port = std::to_string(free_port());
    std::string sender_port;
    do
        sender_port = std::to_string(free_port());
    while (sender_port == collector_port);
    rilrun_child collector("collector.cmd", {collector_port});
    ASSERT_TRUE(collector.started());
    ASSERT_TRUE(collector.wait_for_line("READY")) << collector.text();
    const int bound_ms = peer_gone_after_ms + 5000;
    rilrun_child sender("sender.cmd", {sender_port, collector_port}, bound_ms + 5000);
    ASSERT_TRUE(sender.started());
    ASSERT_TRUE(collector.wait_for_line("took first")) << collector.text();
    ASSERT_TRUE(sender.wait_for_line("sent first 1")) << sender.text();
    // The second offer goes at once and is acknowledged within milliseconds.
    usleep(500 * 1000);
    const int64_t killed_at = steady_now_ms();
    collector.kill_now();
    int sender_code = -1;
    ASSERT_TRUE(sender.finish(&sender_code)) << "the sendb still waits: " << sender.text();
    const int64_t took_ms = steady_now_ms() - killed_at;
    const std::string &s = sender.text();
    EXPECT_TRUE(has_line(s, "sent second 2")) << s;
    EXPECT_TRUE(has_line(s, "alive")) << s;
    EXPECT_NE(std::string::npos, s.find("Warning: The collector at 127.0.0.1 port " + collector_port +
                                        " is gone: it answered nothing for 30 s"))
        << s;
    EXPECT_LE(took_ms, bound_ms);
    EXPECT_GE(took_ms, peer_gone_after_ms - 5000);  // asked, not guessed at once
    EXPECT_EQ(0, sender_code);
}

// rilrun at a terminal (a pseudo-terminal here), its console reading lines.
class console_child {
public:
    console_child()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        const std::string slave_name = ptsname(master_);
        const int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd = 0; fd <= 2; fd++)
            posix_spawn_file_actions_adddup2(&actions, slave, fd);
        posix_spawn_file_actions_addclose(&actions, slave);
        std::string path = RILRUN_PATH;
        std::vector<char *> argv = {path.data(), nullptr};
        if (posix_spawn(&pid_, RILRUN_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(slave);
        deadline_ = steady_now_ms() + child_deadline_ms;
    }
    ~console_child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0)
            close(master_);
    }
    bool started() const { return pid_ > 0; }
    void type(const std::string &line)
    {
        const std::string typed = line + "\r";
        EXPECT_EQ(static_cast<ssize_t>(typed.size()), write(master_, typed.data(), typed.size()));
    }
    void interrupt() { kill(pid_, SIGINT); }
    // Reads until what it printed after the last text found holds `what`;
    // false at the deadline or the end.
    bool wait_for(const std::string &what)
    {
        size_t at;
        while ((at = text_.find(what, seen_)) == std::string::npos)
            if (!read_more(remaining_ms(deadline_)))
                return false;
        seen_ = at + what.size();
        return true;
    }
    // Whether it ended by itself, with exit code 0, by the deadline.
    bool ended_well()
    {
        while (steady_now_ms() < deadline_) {
            read_more(100);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
        }
        return false;
    }
    const std::string &text() const { return text_; }

private:
    bool read_more(int wait_ms)
    {
        pollfd p{master_, POLLIN, 0};
        if (wait_ms <= 0 || poll(&p, 1, wait_ms) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text_.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int master_ = -1;
    pid_t pid_ = -1;
    int64_t deadline_ = 0;
    std::string text_;
    size_t seen_ = 0;
};

// Ctrl-C at rilrun's console while a word waits stops that word with its
// line, and the session goes on: a receiveb nothing is offered to, and a
// sendb whose taker (this engine itself) never takes the item.
TEST(TwoEngines, CtrlCAtTheConsoleStopsTheWaitingWordAndTheSessionGoesOn)
{
    ScratchDir dir;
    dir.enter();
    const std::string port = std::to_string(free_port());
    console_child console;
    ASSERT_TRUE(console.started());
    console.type("remoteinit -p " + port + " -sout st");
    console.type("echo started ${st}");
    ASSERT_TRUE(console.wait_for("started 1")) << console.text();
    struct waiting_word {
        const char *line;
        const char *after;
    };
    const waiting_word words[] = {
        {"receiveb -x * -sout st", "after receiveb 2"},
        {"sendb -d peers -id 0 -sout st", "after sendb 2"},
    };
    console.type("setdata -f peers.ID -vals 0=0; -len 1 -t int");
    console.type("setdata -f peers.IP -vals 0=127.0.0.1; -len 1 -t string");
    console.type("setdata -f peers.PORT -vals 0=" + port + "; -len 1 -t int");
    console.type("remoteinit -p 0 -d peers");
    for (const waiting_word &w : words) {
        SCOPED_TRACE(w.line);
        console.type(w.line);
        usleep(700 * 1000);  // the word waits by now
        console.interrupt();
        ASSERT_TRUE(console.wait_for("Returned error -9998: Interrupted by the user")) << console.text();
        const std::string word = std::string(w.line).substr(0, std::string(w.line).find(' '));
        console.type("echo after " + word + " ${st}");
        ASSERT_TRUE(console.wait_for(w.after)) << console.text();
    }
    console.type("exit");
    EXPECT_TRUE(console.ended_well()) << console.text();
}

}  // namespace
}  // namespace ril

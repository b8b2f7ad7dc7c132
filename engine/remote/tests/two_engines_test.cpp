// Two engines as two rilrun processes on loopback: one receives, the other
// sends, each through its command file. Every child has a deadline; one
// still running then is killed and the test fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    rilrun_child(const std::string &file, const std::vector<std::string> &args)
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
        deadline_ = steady_now_ms() + child_deadline_ms;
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

}  // namespace
}  // namespace ril

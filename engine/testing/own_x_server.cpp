#include "testing/own_x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace ril {

own_x_server::own_x_server(int depth)
{
    const std::string screen = "640x480x" + std::to_string(depth);
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        // The server never outlives the test, even one that ends abruptly,
        // and never holds the test's output open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", screen.c_str(),
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the display's number and a line end once it listens.
    char text[32] = {};
    size_t n = 0;
    while (n < sizeof text - 1) {
        const ssize_t got = read(fds[0], text + n, sizeof text - 1 - n);
        if (got <= 0 || std::memchr(text, '\n', n + static_cast<size_t>(got)))
            break;
        n += static_cast<size_t>(got);
    }
    close(fds[0]);
    if (text[0] >= '0' && text[0] <= '9')
        display_ = ":" + std::to_string(std::atoi(text));
}

void own_x_server::stop(int signal)
{
    if (pid_ > 0) {
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

}  // namespace ril

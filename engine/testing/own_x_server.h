// An X server of the test's own (Xvfb on the first free display), which the
// test can stop to see what its clients do once the display has gone away.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace ril {

class own_x_server {
public:
    // A 640 by 480 screen of that many bits a pixel.
    explicit own_x_server(int depth = 24);
    ~own_x_server() { stop(); }
    own_x_server(const own_x_server &) = delete;
    own_x_server &operator=(const own_x_server &) = delete;

    // ":N", or "" when no server started.
    const std::string &display() const { return display_; }
    // Ends the server with that signal and waits for it: SIGKILL leaves its
    // clients' connections to be closed by the system, SIGTERM lets the
    // server close them itself.
    void stop(int signal = SIGKILL);

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace ril

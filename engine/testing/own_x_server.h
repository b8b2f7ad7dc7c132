// An X server of the test's own (Xvfb on the first free display), which the
// test can stop to see what its clients do once the display has gone away.
#pragma once

#include <sys/types.h>

#include <string>

namespace ril {

class own_x_server {
public:
    own_x_server();
    ~own_x_server() { stop(); }
    own_x_server(const own_x_server &) = delete;
    own_x_server &operator=(const own_x_server &) = delete;

    // ":N", or "" when no server started.
    const std::string &display() const { return display_; }
    void stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace ril

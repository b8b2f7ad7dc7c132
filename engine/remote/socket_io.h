// The few socket operations the peer exchange needs, over POSIX sockets.
// Addresses are IPv4 in host order; they meet network order only here. Every
// wait is a poll with EINTR retried; a negative timeout waits without limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ril {

constexpr uint32_t any_address = 0;             // INADDR_ANY
constexpr uint32_t loopback_address = 0x7F000001;  // 127.0.0.1

// Owns one socket descriptor and closes it when it goes.
class socket_fd {
public:
    socket_fd() = default;
    explicit socket_fd(int fd) : fd_(fd) {}
    socket_fd(socket_fd &&other) noexcept : fd_(other.release()) {}
    socket_fd &operator=(socket_fd &&other) noexcept;
    socket_fd(const socket_fd &) = delete;
    socket_fd &operator=(const socket_fd &) = delete;
    ~socket_fd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over; this object no longer closes it.
    int release();
    // Closes the current descriptor and keeps fd.
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// A UDP socket, not bound (the system picks a port at the first send). -1.
int open_udp_socket();
// A UDP socket bound to address and port (0: any free port); no SO_REUSEADDR,
// so two services cannot share a port. -1, errno saying why.
int open_bound_udp_socket(uint32_t address, uint16_t port);
// A listening TCP socket on address at a free port, backlog 5. -1.
int open_tcp_listener(uint32_t address);
// A TCP connection to address and port, given up after timeout_ms. -1.
int connect_tcp(uint32_t address, uint16_t port, int timeout_ms);

// How one connect of a race went.
enum connect_outcome {
    CONNECT_NOT_TRIED,  // not started before another one answered
    CONNECT_WAITING,    // started, no answer yet
    CONNECT_FAILED,     // refused (nobody listens there), or no socket
    CONNECT_TIMED_OUT,  // no answer within its time
    CONNECT_ABANDONED,  // still waiting, or answered too, when another one won
    CONNECT_MADE,
};

struct connect_target {
    uint32_t address;
    uint16_t port;
    int timeout_ms = 0;       // how long it may wait once started
    connect_outcome outcome = CONNECT_NOT_TRIED;
    int64_t started_ms = 0;
    int64_t deadline_ms = 0;  // while waiting: when its time runs out
};

// Connects to several targets, the first to answer winning. The connects
// start in the targets' order, each one once the one before has waited
// stagger_ms without an answer (at once when none waits), and each waits
// up to its timeout from its own start: targets that never answer cost
// about one timeout together, and a slow one late in the order still gets
// its whole time. Targets may be added, and finished ones removed, while
// the race runs.
struct connect_race {
    int timeout_ms = 0;  // of a target added without one of its own
    int stagger_ms = 0;
    std::vector<connect_target> targets;
    std::vector<socket_fd> sockets;  // one per target
    size_t next = 0;                 // the next target to start
    int64_t next_start_ms = 0;       // when it is due
};

// timeout_ms negative: the race's.
void race_add(connect_race &race, uint32_t address, uint16_t port, int timeout_ms = -1);
// Takes a target that is not waiting out of the race (its socket closed).
void race_remove(connect_race &race, size_t at);
// Starts the connects that are due and waits up to wait_ms (negative:
// until the race is over) for an answer. The connection of the winner (of
// those that answered at once, the first in order), the others still
// waiting or answered being abandoned; or -1 when none answered in time.
int race_run(connect_race &race, int wait_ms);
// Nothing left to start and nothing waiting.
bool race_over(const connect_race &race);

// Waits up to timeout_ms (negative: without limit) for a connection from
// peer_address; one from any other address is closed at once and the wait
// goes on. The connection; -1 on failure; -2 when wake_fd (when not -1)
// became readable first; -3 when the time ran out.
int accept_from(int listener, uint32_t peer_address, int timeout_ms = -1, int wake_fd = -1);

// Makes closing the connection reset it at once (no orderly end): what a
// taker does to a sender whose item it refused.
void reset_on_close(int fd);
// Waits up to timeout_ms for the peer to end the connection, reading and
// dropping whatever it sends meanwhile: 1 it closed it, 0 the time ran out,
// -1 it reset it or the socket failed (errno says why).
int wait_for_close(int fd, int timeout_ms);
// Bytes written to the connection that the peer has not taken yet (-1: the
// system does not say).
long unsent_bytes(int fd);

// Sends one datagram; false when the system refused it.
bool send_datagram(int fd, const unsigned char *bytes, size_t length, uint32_t address,
                   uint16_t port);
// Receives one datagram, at most capacity bytes of it; its length, or -1.
long receive_datagram(int fd, unsigned char *bytes, size_t capacity, uint32_t *address,
                      uint16_t *port);
// 1 when fd is readable within timeout_ms, 0 when the time ran out, -1 on error.
int wait_readable(int fd, int timeout_ms);
// 1 when fd can take more bytes within timeout_ms, 0 when the time ran out, -1 on error.
int wait_writable(int fd, int timeout_ms);
// The local port a socket is bound to, or -1.
int local_port(int fd);

// Multicast time-to-live 1 and loop-back on; false when either cannot be set.
bool set_multicast_sending(int fd);
// Joins the group on any interface; false when the system refuses.
bool join_group(int fd, uint32_t group);
// 224.0.0.0 to 239.255.255.255.
bool is_multicast_address(uint32_t address);

// "a.b.c.d" of a host-order address.
void dotted_address(uint32_t address, char out[16]);

// Dotted text read as an address, a name looked up for IPv4; the first address,
// or 0 when the text is neither.
uint32_t resolve_host(const char *text);

// Milliseconds left until deadline_ms of a steady clock (never negative).
int64_t steady_now_ms();
int remaining_ms(int64_t deadline_ms);

}  // namespace ril

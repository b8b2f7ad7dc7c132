/*
 * Wraps POSIX calls for IPv4 TCP and UDP so that callers deal in host-order addresses, plain
 * descriptors and small result codes. Descriptors being set up sit in a socket_fd, which closes
 * them on a failure path; one that is returned has been released and is the caller's to close. A
 * connect race is filled through race_add and driven by race_run, which starts non-blocking
 * connects, polls them and lets end_race hand out one connection. Its targets and sockets are
 * parallel vectors and must change together. Time limits become steady_now_ms deadlines, so a
 * retried poll gets only the time left.
 */
#include "remote/socket_io.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ril {
namespace {

sockaddr_in socket_address(uint32_t address, uint16_t port)
{
    sockaddr_in sa;
    // Clears the padding bytes of sockaddr_in too, which the assignments below do not touch.
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

sockaddr *as_sockaddr(sockaddr_in *sa) { return reinterpret_cast<sockaddr *>(sa); }

bool bind_to(int fd, uint32_t address, uint16_t port)
{
    sockaddr_in sa = socket_address(address, port);
    return bind(fd, as_sockaddr(&sa), sizeof sa) == 0;
}

// Polls one descriptor for events, retrying EINTR with the time left.
// 1 ready, 0 timed out, -1 error.
int poll_one(int fd, short events, int timeout_ms)
{
    // A negative timeout has no deadline; the 0 is a placeholder that is not read, since the loop
    // then passes -1 to poll.
    int64_t deadline = timeout_ms < 0 ? 0 : steady_now_ms() + timeout_ms;
    for (;;) {
        pollfd p = {fd, events, 0};
        int left = timeout_ms < 0 ? -1 : remaining_ms(deadline);
        int n = poll(&p, 1, left);
        // revents is not looked at: an error or hang-up also counts as ready, and the caller's
        // next read or write on the descriptor reports it.
        if (n > 0)
            return 1;
        if (n == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

bool set_blocking(int fd, bool blocking)
{
    // The current flags are read first so that only O_NONBLOCK changes.
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

// Item transfers write in few large pieces; small heads must not wait for
// acknowledgements of earlier segments.
void send_at_once(int fd)
{
    int on = 1;
    // The result is ignored because a refusal costs only delay; the connection works without the
    // option.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Starts a connect without waiting for it; true when it connected at once.
// The target's outcome becomes WAITING, FAILED or MADE.
bool start_connect(connect_target &target, socket_fd &fd)
{
    // Set first, so that every early return below leaves the target failed unless a later line
    // says otherwise.
    target.outcome = CONNECT_FAILED;
    fd.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid() || !set_blocking(fd.get(), false))
        return false;
    sockaddr_in sa = socket_address(target.address, target.port);
    if (connect(fd.get(), as_sockaddr(&sa), sizeof sa) == 0) {
        target.outcome = CONNECT_MADE;
        return true;
    }
    // An interrupted connect goes on in the background just like one in progress, so both are
    // polled for their answer; calling connect again would not restart it.
    if (errno == EINPROGRESS || errno == EINTR)
        target.outcome = CONNECT_WAITING;
    return false;
}

bool any_waiting(const std::vector<connect_target> &targets)
{
    for (const connect_target &t : targets)
        if (t.outcome == CONNECT_WAITING)
            return true;
    return false;
}

// Waits up to timeout_ms for the waiting connects; those that answered
// become MADE or FAILED. The first made in the targets' order, or -1.
int wait_for_answers(connect_race &race, int timeout_ms)
{
    std::vector<pollfd> polled;
    // Maps each polled entry back to its target. With targets 0 and 2 waiting, polled[1] belongs
    // to target 2.
    std::vector<size_t> which;
    for (size_t i = 0; i < race.targets.size(); i++) {
        if (race.targets[i].outcome == CONNECT_WAITING) {
            polled.push_back(pollfd{race.sockets[i].get(), POLLOUT, 0});
            which.push_back(i);
        }
    }
    // Returns without sleeping when nothing waits; race_run starts a target or ends before it
    // could spin on this.
    if (polled.empty())
        return -1;
    int n = poll(polled.data(), polled.size(), timeout_ms);
    if (n <= 0)
        return -1;  // nothing yet (an interrupted wait is taken up again by the caller)
    int winner = -1;
    for (size_t k = 0; k < polled.size(); k++) {
        if (!polled[k].revents)
            continue;
        connect_target &t = race.targets[which[k]];
        int error = 0;
        socklen_t size = sizeof error;
        // Writable only means that the connect has finished. SO_ERROR tells how: 0 for a
        // connection, otherwise the reason it failed.
        const bool made = getsockopt(polled[k].fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        t.outcome = made ? CONNECT_MADE : CONNECT_FAILED;
        if (!made)
            race.sockets[which[k]].reset();
        // The loop goes on after a winner is found, so that every answered target gets its
        // outcome; end_race later closes the surplus connections.
        if (made && winner < 0)
            winner = static_cast<int>(which[k]);
    }
    return winner;
}

// Connects whose time ran out fail; answers the earliest end of a wait
// still running (INT64_MAX: none).
int64_t end_expired(connect_race &race, int64_t now)
{
    int64_t earliest = INT64_MAX;
    for (size_t i = 0; i < race.targets.size(); i++) {
        connect_target &t = race.targets[i];
        if (t.outcome != CONNECT_WAITING)
            continue;
        // A deadline equal to now has run out already. race_run reads answers before calling this,
        // so a connect that answered in time is no longer waiting here and is not expired.
        if (now >= t.deadline_ms) {
            t.outcome = CONNECT_TIMED_OUT;
            race.sockets[i].reset();
        } else {
            earliest = std::min(earliest, t.deadline_ms);
        }
    }
    return earliest;
}

// The winner's connection; every other connect still waiting, or made
// beside it, is closed.
int end_race(connect_race &race, size_t winner)
{
    for (size_t i = 0; i < race.targets.size(); i++) {
        connect_target &t = race.targets[i];
        // Failed and timed-out targets keep their outcome, so the caller can still see how each
        // one ended.
        if (i != winner && (t.outcome == CONNECT_WAITING || t.outcome == CONNECT_MADE)) {
            t.outcome = CONNECT_ABANDONED;
            race.sockets[i].reset();
        }
    }
    socket_fd &made = race.sockets[winner];
    // The connect needed a non-blocking socket; the caller gets an ordinary blocking one.
    if (!set_blocking(made.get(), true)) {
        race.targets[winner].outcome = CONNECT_FAILED;
        made.reset();
        return -1;
    }
    send_at_once(made.get());
    // Releasing leaves an empty socket_fd in the race, so destroying the race does not close the
    // connection handed out.
    return made.release();
}

// Polls the listener and wake_fd (when not -1) until the deadline (when
// limited): 1 the listener is readable, 2 wake_fd is, 0 the time ran out,
// -1 error.
int poll_listener(int listener, int wake_fd, int64_t deadline, bool limited)
{
    for (;;) {
        // With wake_fd at -1 only the first entry is polled, and the second keeps its revents of
        // 0, so the result cannot be 2.
        pollfd p[2] = {{listener, POLLIN, 0}, {wake_fd, POLLIN, 0}};
        int n = poll(p, wake_fd >= 0 ? 2 : 1, limited ? remaining_ms(deadline) : -1);
        // wake_fd is looked at first: when both are ready the answer is 2 and the pending
        // connection stays in the listener's queue.
        if (n > 0)
            return p[1].revents ? 2 : 1;
        if (n == 0)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

bool is_dotted_text(const char *text)
{
    // Empty text would pass as dotted; resolve_host turns it away before asking.
    for (const char *c = text; *c; c++)
        if ((*c < '0' || *c > '9') && *c != '.')
            return false;
    return true;
}

}  // namespace

socket_fd &socket_fd::operator=(socket_fd &&other) noexcept
{
    // release() runs before reset() is entered, so other is already empty when the old descriptor
    // is closed and no two objects own the same one.
    if (this != &other)
        reset(other.release());
    return *this;
}

int socket_fd::release()
{
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void socket_fd::reset(int fd)
{
    // The old descriptor is closed before fd is stored, so fd must not be the one already held:
    // the object would keep a closed number.
    if (fd_ >= 0)
        close(fd_);
    fd_ = fd;
}

int open_udp_socket()
{
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

int open_bound_udp_socket(uint32_t address, uint16_t port)
{
    socket_fd fd(open_udp_socket());
    if (!fd.valid() || !bind_to(fd.get(), address, port)) {
        const int error = errno;  // the close must not hide why
        fd.reset();
        errno = error;
        return -1;
    }
    return fd.release();
}

int open_tcp_listener(uint32_t address)
{
    socket_fd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Port 0 lets the system choose a free port, which local_port can read afterwards.
    if (!fd.valid() || !bind_to(fd.get(), address, 0) || listen(fd.get(), 5) != 0)
        return -1;
    return fd.release();
}

int connect_tcp(uint32_t address, uint16_t port, int timeout_ms)
{
    // A race with a single target: its timeout is kept by end_expired, so race_run itself can wait
    // without a limit.
    connect_race race;
    race.timeout_ms = timeout_ms;
    race_add(race, address, port);
    return race_run(race, -1);
}

void race_add(connect_race &race, uint32_t address, uint16_t port, int timeout_ms)
{
    race.targets.push_back(connect_target{address, port, timeout_ms < 0 ? race.timeout_ms : timeout_ms});
    // An empty socket keeps both vectors the same length; the descriptor is made only when the
    // target's turn comes.
    race.sockets.emplace_back();
}

void race_remove(connect_race &race, size_t at)
{
    if (at >= race.targets.size() || race.targets[at].outcome == CONNECT_WAITING)
        return;
    race.targets.erase(race.targets.begin() + static_cast<std::ptrdiff_t>(at));
    race.sockets.erase(race.sockets.begin() + static_cast<std::ptrdiff_t>(at));
    // Keeps next on the same target after the shift. With next 2, removing target 0 moves old
    // target 2 to index 1, and next becomes 1.
    if (at < race.next)
        race.next--;
}

bool race_over(const connect_race &race)
{
    return race.next >= race.targets.size() && !any_waiting(race.targets);
}

int race_run(connect_race &race, int wait_ms)
{
    // The race's state stays in the struct, so a call that returns -1 at this limit can be
    // followed by another that carries on. A wait_ms of 0 starts what is due, checks for answers
    // and returns.
    const int64_t until = wait_ms < 0 ? INT64_MAX : steady_now_ms() + wait_ms;
    for (;;) {
        // Answers are read before another connect starts, so one that came
        // while this thread was away still wins in the targets' order.
        int winner = wait_for_answers(race, 0);
        if (winner >= 0)
            return end_race(race, static_cast<size_t>(winner));
        const int64_t now = steady_now_ms();
        const int64_t earliest_end = end_expired(race, now);
        const bool more = race.next < race.targets.size();
        // INT64_MAX means that no connect is waiting, so the next starts without its stagger. With
        // a stagger of 200 ms, targets start at 0, 200 and 400; if the first is refused at 50 and
        // nothing else waits, the second starts at 50 and the third is due at 250.
        if (more && (now >= race.next_start_ms || earliest_end == INT64_MAX)) {
            const size_t at = race.next++;
            race.next_start_ms = now + race.stagger_ms;
            race.targets[at].started_ms = now;
            race.targets[at].deadline_ms = now + race.targets[at].timeout_ms;
            if (start_connect(race.targets[at], race.sockets[at]))
                return end_race(race, at);
            if (race.targets[at].outcome == CONNECT_FAILED)
                race.sockets[at].reset();
            // Goes round again, since a further target may be due at once, as after an immediate
            // refusal or with a stagger of 0.
            continue;
        }
        if (race_over(race) || now >= until)
            return -1;
        // Sleeps until whichever comes first: the caller's limit, the earliest timeout or the next
        // start. An answer ends the sleep early.
        const int64_t wake = std::min({until, earliest_end, more ? race.next_start_ms : INT64_MAX});
        winner = wait_for_answers(race, remaining_ms(wake));
        if (winner >= 0)
            return end_race(race, static_cast<size_t>(winner));
    }
}

int accept_from(int listener, uint32_t peer_address, int timeout_ms, int wake_fd)
{
    // A polled wait must not block in the accept of a connection that went
    // away in between.
    const bool limited = timeout_ms >= 0;
    const bool polled = limited || wake_fd >= 0;
    // Fixed once, so connections turned away below do not extend the wait.
    const int64_t deadline = limited ? steady_now_ms() + timeout_ms : 0;
    // The listener is left non-blocking afterwards.
    if (polled && !set_blocking(listener, false))
        return -1;
    for (;;) {
        if (polled) {
            const int ready = poll_listener(listener, wake_fd, deadline, limited);
            if (ready == 2)
                return -2;
            if (ready == 0)
                return -3;
            if (ready != 1)
                return -1;
        }
        sockaddr_in from;
        socklen_t size = sizeof from;
        // On Linux the accepted socket does not inherit O_NONBLOCK from the listener, so the
        // connection returned is a blocking one.
        int fd = accept4(listener, as_sockaddr(&from), &size, SOCK_CLOEXEC);
        if (fd < 0) {
            // These concern one interrupted or vanished connection, not the listener, so the wait
            // resumes.
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return -1;
        }
        if (from.sin_family == AF_INET && ntohl(from.sin_addr.s_addr) == peer_address) {
            send_at_once(fd);
            return fd;
        }
        close(fd);  // not the peer that took the offer
    }
}

void reset_on_close(int fd)
{
    // Linger switched on with zero seconds: close then discards unsent data and sends a reset. It
    // has to be set before the close.
    linger abort{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

int wait_for_close(int fd, int timeout_ms)
{
    const int64_t deadline = steady_now_ms() + timeout_ms;
    for (;;) {
        const int ready = poll_one(fd, POLLIN, remaining_ms(deadline));
        if (ready <= 0)
            return ready;
        char dropped[512];
        // MSG_DONTWAIT keeps a false readiness report from blocking past the poll; the EAGAIN it
        // gives leads back to polling. A result of 0 is the peer's orderly end.
        const ssize_t n = recv(fd, dropped, sizeof dropped, MSG_DONTWAIT);
        if (n == 0)
            return 1;
        if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
    }
}

long unsent_bytes(int fd)
{
    int queued = 0;
    // On Linux this counts the bytes in the send queue that the peer's system has not
    // acknowledged, sent or not.
    return ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

bool send_datagram(int fd, const unsigned char *bytes, size_t length, uint32_t address,
                   uint16_t port)
{
    sockaddr_in sa = socket_address(address, port);
    for (;;) {
        ssize_t n = sendto(fd, bytes, length, MSG_NOSIGNAL, as_sockaddr(&sa), sizeof sa);
        if (n >= 0)
            return static_cast<size_t>(n) == length;
        if (errno != EINTR)
            return false;
    }
}

long receive_datagram(int fd, unsigned char *bytes, size_t capacity, uint32_t *address,
                      uint16_t *port)
{
    for (;;) {
        sockaddr_in from;
        std::memset(&from, 0, sizeof from);
        socklen_t size = sizeof from;
        // A datagram longer than capacity is cut and its rest is lost. A length of 0 is a valid
        // empty datagram, not an end. The address and port are written only on success.
        ssize_t n = recvfrom(fd, bytes, capacity, 0, as_sockaddr(&from), &size);
        if (n >= 0) {
            *address = ntohl(from.sin_addr.s_addr);
            *port = ntohs(from.sin_port);
            return static_cast<long>(n);
        }
        if (errno != EINTR)
            return -1;
    }
}

int wait_readable(int fd, int timeout_ms)
{
    return poll_one(fd, POLLIN, timeout_ms);
}

int wait_writable(int fd, int timeout_ms)
{
    return poll_one(fd, POLLOUT, timeout_ms);
}

int local_port(int fd)
{
    sockaddr_in sa;
    socklen_t size = sizeof sa;
    if (getsockname(fd, as_sockaddr(&sa), &size) != 0 || sa.sin_family != AF_INET)
        return -1;
    return ntohs(sa.sin_port);
}

bool set_multicast_sending(int fd)
{
    // A time-to-live of 1 keeps the datagrams on the local network; loop-back lets receivers on
    // this host get them too.
    unsigned char ttl = 1;
    unsigned char loop = 1;
    return setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) == 0 &&
           setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) == 0;
}

bool join_group(int fd, uint32_t group)
{
    ip_mreq request;
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    return setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0;
}

bool is_multicast_address(uint32_t address)
{
    return (address >> 28) == 0xE;
}

void dotted_address(uint32_t address, char out[16])
{
    std::snprintf(out, 16, "%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF,
                  (address >> 8) & 0xFF, address & 0xFF);
}

uint32_t resolve_host(const char *text)
{
    if (!text || !*text)
        return 0;
    in_addr parsed;
    if (inet_pton(AF_INET, text, &parsed) == 1)
        return ntohl(parsed.s_addr);
    if (is_dotted_text(text))
        return 0;  // a malformed address is no host name
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    addrinfo *found = nullptr;
    if (getaddrinfo(text, nullptr, &hints, &found) != 0 || !found)
        return 0;
    uint32_t address = 0;
    for (addrinfo *a = found; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            sockaddr_in sa;
            std::memcpy(&sa, a->ai_addr, sizeof sa);
            address = ntohl(sa.sin_addr.s_addr);
            break;
        }
    }
    freeaddrinfo(found);
    return address;
}

int64_t steady_now_ms()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so deadlines hold; the values
    // mean nothing as a date.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int remaining_ms(int64_t deadline_ms)
{
    int64_t left = deadline_ms - steady_now_ms();
    if (left < 0)
        return 0;
    // Capped to fit poll's int timeout: race_run's INT64_MAX deadline becomes the longest finite
    // wait, after which its loop computes a new one.
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

}  // namespace ril

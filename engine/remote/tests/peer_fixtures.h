// Peers for the rendezvous tests, all on loopback: services bound to
// 127.0.0.1 with a short reply timeout, and bare UDP sockets that play a
// peer (or a stranger, from 127.0.0.2) datagram by datagram.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "remote/rendezvous.h"
#include "remote/wire_format.h"

namespace ril {

constexpr uint32_t stranger_address = 0x7F000002;  // 127.0.0.2, still loopback
constexpr int test_reply_ms = 200;
constexpr int test_accept_ms = 500;
// Longer than any test keeps a blocking offer waiting on a peer it plays.
constexpr int test_peer_gone_ms = 10000;

// One datagram as a peer socket received it.
struct received_datagram {
    std::vector<unsigned char> bytes;
    uint32_t from = 0;
    uint16_t from_port = 0;
    datagram decoded{0, {0, 0, 0}};
    bool complete = false;  // long enough for its type
};

// A UDP socket that plays a peer.
class fake_peer {
public:
    explicit fake_peer(uint32_t address = loopback_address, uint16_t port = 0);
    uint16_t port() const { return port_; }
    int fd() const { return fd_.get(); }
    void send_bytes(const std::vector<unsigned char> &bytes, uint16_t to_port,
                    uint32_t to = loopback_address);
    void send(const datagram &dg, uint16_t to_port, uint32_t to = loopback_address);
    // The next datagram within timeout_ms; false when none came.
    bool receive(received_datagram *out, int timeout_ms = 3000);

private:
    socket_fd fd_;
    uint16_t port_ = 0;
};

// A transfer port that never answers a connect: its listener's queue of one
// is taken by a connection nobody accepts, so later ones are dropped unseen.
// Bound to any address, it is silent on every loopback address.
struct silent_port {
    socket_fd listener;
    socket_fd filler;
    uint16_t port = 0;
    explicit silent_port(uint32_t address = loopback_address);
};

// Raises the process's limit of open descriptors to at least `wanted` (as
// far as the hard limit allows): floods of many sockets and ports need more
// than some systems give by default.
void allow_open_files(size_t wanted);

// Silent transfer ports, each a listener of its own: a transfer port is
// queued once, so each silent offer that is to stay queued names its own.
class silent_ports {
public:
    explicit silent_ports(size_t count, uint32_t address = loopback_address);
    // The i-th port, counted round.
    uint16_t operator[](size_t i) const { return ports_[i % ports_.size()].port; }
    // Closes them: connects are refused from then on.
    void close() { ports_.clear(); }

private:
    std::vector<silent_port> ports_;
};

// A host that keeps offering items whose transfer ports never answer, each
// offer naming another claimed service port: first `burst` offers, as fast
// as the listener takes them in, then `per_second`, until stopped or after
// max_ms. It offers from `sockets` sockets in turn, naming `transfer_ports`
// silent ports in turn.
struct flood_shape {
    uint32_t address = stranger_address;
    int sockets = 1;
    int transfer_ports = static_cast<int>(max_queued_offers) + 44;  // enough to fill the queue
    int burst = 0;
    int per_second = 0;
};

class silent_flood {
public:
    silent_flood(uint16_t to_port, int kind, const flood_shape &shape, int max_ms = 8000);
    silent_flood(uint16_t to_port, int kind, int burst, int per_second, int max_ms = 8000);
    ~silent_flood();
    // No more offers, and the transfer ports close: connects to them are
    // refused from then on.
    void stop();
    // Offers sent so far.
    int64_t sent() const { return sent_; }

private:
    void run(uint16_t to_port, int kind, flood_shape shape, int max_ms);
    // The n-th offer of the flood.
    void send_offer(uint16_t to_port, int kind, int64_t n);

    silent_ports silent_;
    std::vector<std::unique_ptr<fake_peer>> hosts_;
    fake_peer probe_;
    std::atomic<bool> stopped_{false};
    std::atomic<int64_t> sent_{0};
    std::thread thread_;
};

// Services on 127.0.0.1; every one started is stopped in TearDown.
class PeerTest : public ::testing::Test {
protected:
    void TearDown() override;
    // A service with the test config (discovery ports as given), not started.
    RendezvousService &make_service(std::vector<uint16_t> discovery_ports = {});
    // make_service and start it on a free port.
    RendezvousService &started_service(std::vector<uint16_t> discovery_ports = {});
    // Blocks until the service answers a query of the kind, which it does
    // only while a take for it runs (the take itself runs in another thread).
    void wait_until_taking(RendezvousService &service, int kind);

private:
    std::vector<std::unique_ptr<RendezvousService>> services_;
};

rendezvous_config test_config(std::vector<uint16_t> discovery_ports);

// One offer_item or take_offer: the connection (-1: none), the status and
// what the call filled in.
struct offer_result {
    int fd = -1;
    int status = -1;
    uint32_t address = 0;
    uint16_t port = 0;
    int kind = -1;
};

offer_result offer(RendezvousService &service, uint32_t address, uint16_t port, int kind, bool blocking);
offer_result take(RendezvousService &service, uint32_t address, uint16_t port, int kind, bool blocking);

// The connected peer's bytes, read until the peer closes (with a deadline).
std::string read_all(int fd);
void write_text(int fd, const std::string &text);

}  // namespace ril

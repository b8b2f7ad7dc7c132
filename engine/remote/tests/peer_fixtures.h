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
struct silent_port {
    socket_fd listener;
    socket_fd filler;
    uint16_t port = 0;
    explicit silent_port(uint32_t address = loopback_address);
};

// A host that keeps offering items from a transfer port that never answers
// (on 127.0.0.2), each offer from another claimed service port: at once
// `burst` offers, then `per_second`, until stopped or after max_ms.
class silent_flood {
public:
    silent_flood(uint16_t to_port, int kind, int burst, int per_second, int max_ms = 8000);
    ~silent_flood();
    // No more offers, and the transfer port closes: connects to it are
    // refused from then on.
    void stop();

private:
    void run(uint16_t to_port, int kind, int burst, int per_second, int max_ms);

    silent_port silent_{stranger_address};
    fake_peer host_{stranger_address};
    std::atomic<bool> stopped_{false};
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

// The connected peer's bytes, read until the peer closes (with a deadline).
std::string read_all(int fd);
void write_text(int fd, const std::string &text);

}  // namespace ril

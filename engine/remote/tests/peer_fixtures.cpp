/*
 * Gives the tests a rendezvous service and the peers it talks to, all over real loopback sockets.
 * PeerTest owns the services and stops the started ones at teardown, while offer and take gather
 * one call's outcome in a result. Bare UDP sockets send hand-made datagrams and decode what comes
 * back. Silent ports leave connects hanging, and a flood thread offers such ports at a set pace.
 * Expectations in the helpers record a failure without ending the test, so a caller carries on
 * after one.
 */
#include "remote/tests/peer_fixtures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace ril {

rendezvous_config test_config(std::vector<uint16_t> discovery_ports)
{
    return rendezvous_config{loopback_address, test_reply_ms, std::move(discovery_ports),
                             loopback_address, test_accept_ms, test_peer_gone_ms};
}

offer_result offer(RendezvousService &service, uint32_t address, uint16_t port, int kind, bool blocking)
{
    offer_result r;
    r.address = address;
    r.port = port;
    r.kind = kind;
    // The call gets pointers to the copies in the result, so what it writes there reaches the
    // test; kind goes in by value and stays as given. In take, kind is passed by pointer too.
    r.fd = service.offer_item(&r.address, &r.port, kind, &r.status, blocking);
    return r;
}

offer_result take(RendezvousService &service, uint32_t address, uint16_t port, int kind, bool blocking)
{
    offer_result r;
    r.address = address;
    r.port = port;
    r.kind = kind;
    r.fd = service.take_offer(&r.address, &r.port, &r.kind, &r.status, blocking);
    return r;
}

fake_peer::fake_peer(uint32_t address, uint16_t port)
    : fd_(open_bound_udp_socket(address, port))
{
    EXPECT_TRUE(fd_.valid());
    // With port 0 the system picks the port, so the real one is read back for tests to name in
    // offers.
    int bound = local_port(fd_.get());
    EXPECT_GT(bound, 0);
    port_ = static_cast<uint16_t>(bound);
}

void fake_peer::send_bytes(const std::vector<unsigned char> &bytes, uint16_t to_port, uint32_t to)
{
    EXPECT_TRUE(send_datagram(fd_.get(), bytes.data(), bytes.size(), to, to_port));
}

void fake_peer::send(const datagram &dg, uint16_t to_port, uint32_t to)
{
    unsigned char bytes[max_datagram_bytes];
    size_t length = encode_datagram(dg, bytes);
    send_bytes(std::vector<unsigned char>(bytes, bytes + length), to_port, to);
}

bool fake_peer::receive(received_datagram *out, int timeout_ms)
{
    if (wait_readable(fd_.get(), timeout_ms) != 1)
        return false;
    unsigned char bytes[64];
    long n = receive_datagram(fd_.get(), bytes, sizeof bytes, &out->from, &out->from_port);
    if (n < 0)
        return false;
    out->bytes.assign(bytes, bytes + n);
    out->complete = decode_datagram(bytes, static_cast<size_t>(n), &out->decoded);
    return true;
}

silent_port::silent_port(uint32_t address)
{
    listener.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Zeroed, so the port is 0 and the system picks a free one.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(address);
    EXPECT_EQ(0, bind(listener.get(), reinterpret_cast<sockaddr *>(&at), sizeof at));
    EXPECT_EQ(0, listen(listener.get(), 0));
    port = static_cast<uint16_t>(local_port(listener.get()));
    filler.reset(connect_tcp(address == any_address ? loopback_address : address, port, 1000));
    EXPECT_TRUE(filler.valid());
}

void allow_open_files(size_t wanted)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted)
        return;
    // Capped at the hard limit: wanting 5000 under a hard limit of 4096 gives 4096. The result of
    // setrlimit is ignored, so callers may still have fewer than they asked for.
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

silent_ports::silent_ports(size_t count, uint32_t address)
{
    // Each silent port holds two descriptors, listener and filler; the rest is headroom for other
    // sockets.
    allow_open_files(4 * count + 1024);
    ports_.reserve(count);
    for (size_t i = 0; i < count; i++)
        ports_.emplace_back(address);
}

silent_flood::silent_flood(uint16_t to_port, int kind, const flood_shape &shape, int max_ms)
    : silent_(static_cast<size_t>(shape.transfer_ports), shape.address)
{
    allow_open_files(static_cast<size_t>(4 * shape.transfer_ports + shape.sockets + 1024));
    for (int i = 0; i < shape.sockets; i++)
        hosts_.push_back(std::make_unique<fake_peer>(shape.address));
    // Started last, because run uses the ports, hosts and probe at once.
    thread_ = std::thread(&silent_flood::run, this, to_port, kind, shape, max_ms);
}

silent_flood::silent_flood(uint16_t to_port, int kind, int burst, int per_second, int max_ms)
    : silent_flood(to_port, kind, flood_shape{stranger_address, 1, flood_shape{}.transfer_ports, burst, per_second},
                   max_ms)
{
}

silent_flood::~silent_flood()
{
    stop();
}

// The thread must be joined before the ports close: it still indexes them, and an empty list would
// make the index a modulo by zero. A second call finds nothing to join, so the destructor may
// follow an explicit stop.
void silent_flood::stop()
{
    stopped_ = true;
    if (thread_.joinable())
        thread_.join();
    silent_.close();
}

// The burst goes out in pieces, each taken in by the listener before the
// next (an unknown datagram after it is acknowledged once the listener got
// there), so that none is lost from its socket's buffer.
constexpr int64_t burst_piece = 64;

void silent_flood::send_offer(uint16_t to_port, int kind, int64_t n)
{
    // Claimed ports run from 1000 to 60999, then repeat: offer 60000 claims 1000 again.
    const uint16_t claimed = static_cast<uint16_t>(1000 + n % 60000);
    const uint16_t transfer_port = silent_[static_cast<size_t>(n)];
    hosts_[static_cast<size_t>(n) % hosts_.size()]->send(
        datagram{DG_BLOCKING_OFFER, {static_cast<int16_t>(kind), port_word(claimed), port_word(transfer_port)}},
        to_port);
    sent_ = n + 1;
}

void silent_flood::run(uint16_t to_port, int kind, flood_shape shape, int max_ms)
{
    const int64_t start = steady_now_ms();
    int64_t sent = 0;
    for (; sent < shape.burst && !stopped_; sent++) {
        send_offer(to_port, kind, sent);
        // A burst of 100 is probed after offers 64 and 100. A missing acknowledgement only costs
        // the one-second wait.
        if ((sent + 1) % burst_piece == 0 || sent + 1 == shape.burst) {
            probe_.send_bytes({0x00, 0x03}, to_port);
            received_datagram ack;
            probe_.receive(&ack, 1000);
        }
    }
    const int64_t steady = steady_now_ms();
    while (!stopped_ && steady_now_ms() - start < max_ms) {
        // Reckoned from elapsed time, so late wake-ups are caught up: with a burst of 100 and 50
        // per second, 200 are due two seconds after the burst. A rate of 0 sends nothing more.
        const int64_t due = shape.burst + (steady_now_ms() - steady) * shape.per_second / 1000;
        for (; sent < due && !stopped_; sent++)
            send_offer(to_port, kind, sent);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void PeerTest::TearDown()
{
    for (auto &service : services_)
        if (service->service_started()) {
            EXPECT_EQ(0, service->stop_service());
        }
    services_.clear();
}

RendezvousService &PeerTest::make_service(std::vector<uint16_t> discovery_ports)
{
    // Held by pointer, so references handed out earlier survive the vector's growth.
    services_.push_back(std::make_unique<RendezvousService>(test_config(std::move(discovery_ports))));
    return *services_.back();
}

RendezvousService &PeerTest::started_service(std::vector<uint16_t> discovery_ports)
{
    RendezvousService &service = make_service(std::move(discovery_ports));
    EXPECT_EQ(0, service.start_service(0));
    return service;
}

void PeerTest::wait_until_taking(RendezvousService &service, int kind)
{
    fake_peer probe;
    int64_t deadline = steady_now_ms() + 10000;
    while (steady_now_ms() < deadline) {
        // Asked again every 50 ms or so, since a query sent before the take begins gets no answer.
        probe.send(datagram{DG_QUERY, {static_cast<int16_t>(kind), port_word(probe.port()), 0}},
                   service.service_port());
        received_datagram answer;
        if (probe.receive(&answer, 50) && answer.complete && answer.decoded.type == DG_ANSWER)
            return;
    }
    // Leaves only this function; the calling test goes on.
    FAIL() << "the service never began its take";
}

std::string read_all(int fd)
{
    std::string text;
    for (;;) {
        // The deadline restarts with each read. The marker makes a comparison fail while still
        // showing what had arrived.
        if (wait_readable(fd, 5000) != 1)
            return text + "<timeout>";
        char buffer[4096];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

void write_text(int fd, const std::string &text)
{
    // Without MSG_NOSIGNAL, a peer that has closed could kill the test process with SIGPIPE; this
    // way it shows as a failed expectation.
    EXPECT_EQ(static_cast<ssize_t>(text.size()), send(fd, text.data(), text.size(), MSG_NOSIGNAL));
}

}  // namespace ril

// The service's life and what its listener does with each datagram.
#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <vector>

#include "remote/rendezvous.h"
#include "remote/socket_io.h"
#include "remote/tests/peer_fixtures.h"

namespace ril {
namespace {

constexpr int no_reply = -100;

std::vector<unsigned char> offer_bytes(int type, int kind, uint16_t service_port,
                                       uint16_t transfer_port)
{
    unsigned char bytes[max_datagram_bytes];
    size_t n = encode_datagram(
        datagram{type, {static_cast<int16_t>(kind), port_word(service_port), port_word(transfer_port)}},
        bytes);
    return std::vector<unsigned char>(bytes, bytes + n);
}

// Sends the bytes to the service and answers the status of its acknowledgement
// (checked to be one, from the service socket), or no_reply.
int acknowledgement(fake_peer &peer, const RendezvousService &service,
                    const std::vector<unsigned char> &bytes)
{
    peer.send_bytes(bytes, service.service_port());
    received_datagram reply;
    if (!peer.receive(&reply, 300))
        return no_reply;
    EXPECT_EQ(4u, reply.bytes.size());
    EXPECT_EQ(DG_ACK, reply.decoded.type);
    EXPECT_EQ(loopback_address, reply.from);
    EXPECT_EQ(service.service_port(), reply.from_port);
    return reply.decoded.words[0];
}

int offer_acknowledgement(fake_peer &peer, const RendezvousService &service, int type, int kind,
                          uint16_t transfer_port)
{
    return acknowledgement(peer, service, offer_bytes(type, kind, peer.port(), transfer_port));
}

using Listener = PeerTest;

TEST_F(Listener, StartAndStop)
{
    RendezvousService &a = make_service();
    EXPECT_EQ(-1, a.stop_service());
    EXPECT_FALSE(a.service_started());
    ASSERT_EQ(0, a.start_service(0));
    EXPECT_TRUE(a.service_started());
    uint16_t port = a.service_port();
    EXPECT_NE(0, port);

    EXPECT_EQ(-1, a.start_service(0));  // a second start changes nothing
    EXPECT_EQ(port, a.service_port());
    fake_peer peer;
    EXPECT_EQ(1, offer_acknowledgement(peer, a, DG_BLOCKING_OFFER, KIND_FIELD, 4000));

    RendezvousService &b = make_service();
    EXPECT_EQ(-4, b.start_service(port));  // two services cannot share a port
    EXPECT_FALSE(b.service_started());

    EXPECT_EQ(0, a.stop_service());
    EXPECT_FALSE(a.service_started());
    EXPECT_EQ(-1, a.stop_service());
    EXPECT_TRUE(a.pending_offers().empty());  // freed with the list

    ASSERT_EQ(0, b.start_service(port));  // the port is free again
    EXPECT_TRUE(b.pending_offers().empty());
    EXPECT_EQ(0, a.start_service(0));  // and a stopped service starts again
}

TEST_F(Listener, AcknowledgesWhatArrives)
{
    RendezvousService &service = started_service();
    fake_peer peer;
    const uint16_t me = peer.port();
    using bytes = std::vector<unsigned char>;
    struct arrival {
        const char *what;
        bytes sent;
        int ack;
        size_t queued_after;
    };
    const arrival arrivals[] = {
        {"offer nobody waits for", offer_bytes(DG_OFFER, KIND_FIELD, me, 4001), 2, 0},
        {"blocking offer: queued all the same", offer_bytes(DG_BLOCKING_OFFER, KIND_FIELD, me, 4001), 1, 1},
        {"the same offer again: queued once", offer_bytes(DG_BLOCKING_OFFER, KIND_FIELD, me, 4001), 1, 1},
        {"another transfer port: another offer", offer_bytes(DG_BLOCKING_OFFER, KIND_FIELD, me, 40002), 1, 2},
        {"a kind no item has", offer_bytes(DG_BLOCKING_OFFER, 7, me, 4003), 2, 2},
        {"kind any never travels", offer_bytes(DG_BLOCKING_OFFER, KIND_ANY, me, 4003), 2, 2},
        {"no transfer port", offer_bytes(DG_BLOCKING_OFFER, KIND_IMAGE, me, 0), 2, 2},
        {"an answer", offer_bytes(DG_ANSWER, 0, me, 0), 1, 2},
        {"the unused type 3", bytes{0x00, 0x03}, 1, 2},
        {"an unknown type", bytes{0x00, 0x09, 0x00, 0x00}, 1, 2},
        {"an acknowledgement is ignored", bytes{0x00, 0x00, 0x00, 0x01}, no_reply, 2},
        {"an offer of 2 bytes is dropped", bytes{0x00, 0x02}, no_reply, 2},
        {"a blocking offer of 6 bytes is dropped", bytes{0x00, 0x01, 0x00, 0x65, 0x0F, 0xA0}, no_reply, 2},
        {"one byte", bytes{0x01}, no_reply, 2},
        {"a query while no take runs", offer_bytes(DG_QUERY, KIND_FIELD, me, 0), no_reply, 2},
    };
    for (const arrival &a : arrivals) {
        EXPECT_EQ(a.ack, acknowledgement(peer, service, a.sent)) << a.what;
        EXPECT_EQ(a.queued_after, service.pending_offers().size()) << a.what;
    }
    std::vector<offer_record> queued = service.pending_offers();
    ASSERT_EQ(2u, queued.size());
    EXPECT_EQ(loopback_address, queued[0].address);
    EXPECT_EQ(me, queued[0].service_port);
    EXPECT_EQ(4001, queued[0].transfer_port);
    EXPECT_EQ(40002, queued[1].transfer_port);  // a port above 32767 kept whole
    EXPECT_EQ(KIND_FIELD, queued[1].kind);
}

// Unsolicited offers of a kind nobody takes, each from a sender of its own
// (as engines offer), fill their share of the queue; a later offer still
// queues, in place of the oldest of them, whose sender is told.
TEST_F(Listener, UnsolicitedOffersAreCappedAndTheOldestMakesRoom)
{
    RendezvousService &service = started_service();
    std::deque<fake_peer> senders(max_unsolicited_offers);
    for (uint16_t port = 1; port <= max_unsolicited_offers; port++)
        ASSERT_EQ(1, offer_acknowledgement(senders[port - 1], service, DG_BLOCKING_OFFER, KIND_IMAGE, port));
    fake_peer peer;
    EXPECT_EQ(1, offer_acknowledgement(peer, service, DG_BLOCKING_OFFER, KIND_DATA_FRAME, 1000));
    received_datagram told;
    ASSERT_TRUE(senders.front().receive(&told, 300));
    EXPECT_EQ(DG_ACK, told.decoded.type);
    EXPECT_EQ(ACK_NOT_WAITED_FOR, told.decoded.words[0]);
    std::vector<offer_record> queued = service.pending_offers();
    ASSERT_EQ(max_unsolicited_offers, queued.size());
    EXPECT_EQ(2, queued.front().transfer_port);
    EXPECT_EQ(1000, queued.back().transfer_port);
    EXPECT_EQ(KIND_DATA_FRAME, queued.back().kind);

    // A take for a matrix: the offer it waits for still queues, and is taken.
    socket_fd transfer(open_tcp_listener(loopback_address));
    uint16_t transfer_port = static_cast<uint16_t>(local_port(transfer.get()));
    auto take = std::async(std::launch::async, [&service] {
        uint32_t address = 0;
        uint16_t port = 0;
        int kind = KIND_MATRIX, status = -1;
        int fd = service.take_offer(&address, &port, &kind, &status, true);
        socket_fd connection(fd);
        return std::vector<int>{fd >= 0, status, kind, static_cast<int>(address == loopback_address), port};
    });
    wait_until_taking(service, KIND_MATRIX);
    EXPECT_EQ(1, offer_acknowledgement(peer, service, DG_OFFER, KIND_MATRIX, transfer_port));
    ASSERT_EQ(1, wait_readable(transfer.get(), 5000));
    socket_fd accepted(accept_from(transfer.get(), loopback_address));
    EXPECT_TRUE(accepted.valid());
    EXPECT_EQ((std::vector<int>{1, XFER_CONNECTED, KIND_MATRIX, 1, peer.port()}), take.get());
    EXPECT_EQ(max_unsolicited_offers, service.pending_offers().size());
}

// An address that floods the queue makes room with its own offers: an
// earlier offer of another address stays. The flooding socket names one
// service port, where offers of it are still queued, so it is told of no
// drop: a notice names no offer, and a real sender would take it for the
// one it has here. When the service stops, each sender is told once, by an
// acknowledgement saying nobody waits, sent from the service port to its own.
TEST_F(Listener, AFloodingAddressMakesRoomWithItsOwnOffers)
{
    RendezvousService &service = started_service();
    fake_peer early;
    ASSERT_EQ(1, offer_acknowledgement(early, service, DG_BLOCKING_OFFER, KIND_IMAGE, 5000));
    fake_peer host(stranger_address);
    const int flood = 100;
    int acks = 0;
    int told = 0;
    const uint16_t service_port = service.service_port();
    auto count = [&](received_datagram &dg) {
        EXPECT_EQ(4u, dg.bytes.size());
        EXPECT_EQ(DG_ACK, dg.decoded.type);
        EXPECT_EQ(service_port, dg.from_port);
        (dg.decoded.words[0] == ACK_QUEUED ? acks : told)++;
        return dg.decoded.words[0] == ACK_QUEUED;
    };
    for (int port = 1; port <= flood; port++) {
        host.send_bytes(offer_bytes(DG_BLOCKING_OFFER, KIND_IMAGE, host.port(), static_cast<uint16_t>(port)),
                        service.service_port());
        received_datagram dg;
        while (host.receive(&dg, 300) && !count(dg)) {
        }
    }
    received_datagram dg;
    while (host.receive(&dg, 300))
        count(dg);
    EXPECT_EQ(flood, acks);
    EXPECT_EQ(0, told);

    std::vector<offer_record> queued = service.pending_offers();
    ASSERT_EQ(max_unsolicited_offers, queued.size());
    EXPECT_EQ(early.port(), queued[0].service_port);
    EXPECT_EQ(flood - static_cast<int>(max_unsolicited_offers) + 2, queued[1].transfer_port);  // the host's newest
    EXPECT_FALSE(early.receive(&dg, 100));  // the early sender was told nothing

    EXPECT_EQ(0, service.stop_service());
    for (fake_peer *sender : {&early, &host}) {
        ASSERT_TRUE(sender->receive(&dg, 1000));
        count(dg);
        EXPECT_FALSE(sender->receive(&dg, 50));
    }
    EXPECT_EQ(2, told);
}

// A transfer port serves one transfer: a later offer naming the same
// address and transfer port takes the earlier one's place (its sender is
// not told: the port it waits on is still queued), and while a take
// connects to it, a later offer naming it is refused.
TEST_F(Listener, ATransferPortIsQueuedOnce)
{
    RendezvousService &service = started_service();
    silent_port silent;
    fake_peer first, second;
    EXPECT_EQ(1, offer_acknowledgement(first, service, DG_BLOCKING_OFFER, KIND_IMAGE, silent.port));
    EXPECT_EQ(1, offer_acknowledgement(second, service, DG_BLOCKING_OFFER, KIND_FIELD, silent.port));
    std::vector<offer_record> queued = service.pending_offers();
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(second.port(), queued[0].service_port);
    EXPECT_EQ(KIND_FIELD, queued[0].kind);
    received_datagram told;
    EXPECT_FALSE(first.receive(&told, 50));

    auto taken = std::async(std::launch::async, [&service] { return take(service, 0, 0, KIND_FIELD, false); });
    wait_until_taking(service, KIND_FIELD);
    // Until the take's connect has begun, a later offer may still take the
    // place; then each is refused.
    int refused = 0;
    while (taken.wait_for(std::chrono::seconds(0)) != std::future_status::ready && !refused) {
        fake_peer later;
        refused = offer_acknowledgement(later, service, DG_BLOCKING_OFFER, KIND_FIELD, silent.port) == 2;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(XFER_FAILED, taken.get().status);  // the port never answered
}

TEST_F(Listener, OnlyItsOwnStopEndsTheListener)
{
    RendezvousService &service = started_service();
    fake_peer local;
    fake_peer stranger(stranger_address);
    local.send(datagram{DG_STOP, {0, 0, 0}}, service.service_port());
    stranger.send(datagram{DG_STOP, {0, 0, 0}}, service.service_port());
    EXPECT_EQ(1, offer_acknowledgement(local, service, DG_BLOCKING_OFFER, KIND_FIELD, 4000));
    EXPECT_EQ(1, offer_acknowledgement(stranger, service, DG_BLOCKING_OFFER, KIND_FIELD, 4000));
    EXPECT_EQ(2u, service.pending_offers().size());
    EXPECT_EQ(0, service.stop_service());
}

TEST_F(Listener, QueriesAreAnsweredOnlyWhileATakeRuns)
{
    RendezvousService &service = started_service();
    fake_peer peer;
    auto query = [&](int kind) {
        peer.send(datagram{DG_QUERY, {static_cast<int16_t>(kind), port_word(peer.port()), 0}},
                  service.service_port());
        received_datagram answer;
        return peer.receive(&answer, 300) ? answer : received_datagram{};
    };
    EXPECT_TRUE(query(KIND_FIELD).bytes.empty());
    uint32_t address = 0;
    uint16_t port = 0;
    int kind = KIND_FIELD, status = -1;
    EXPECT_EQ(-1, service.take_offer(&address, &port, &kind, &status, false));
    EXPECT_EQ(XFER_NOTHING, status);
    EXPECT_TRUE(query(KIND_FIELD).bytes.empty());  // the search is over

    socket_fd transfer(open_tcp_listener(loopback_address));
    auto take = std::async(std::launch::async, [&service] {
        uint32_t a = 0;
        uint16_t p = 0;
        int k = KIND_ANY, s = -1;
        socket_fd connection(service.take_offer(&a, &p, &k, &s, true));
        return k;
    });
    wait_until_taking(service, KIND_FIELD);
    received_datagram answer = query(KIND_IMAGE);
    ASSERT_EQ(8u, answer.bytes.size());
    EXPECT_EQ(DG_ANSWER, answer.decoded.type);
    EXPECT_EQ(service.service_port(), word_port(answer.decoded.words[1]));
    EXPECT_EQ(service.service_port(), answer.from_port);
    EXPECT_TRUE(query(KIND_MACRO).bytes.empty());  // a take of any kind is no take of a macro

    EXPECT_EQ(1, offer_acknowledgement(peer, service, DG_OFFER, KIND_IMAGE,
                                       static_cast<uint16_t>(local_port(transfer.get()))));
    socket_fd accepted(accept_from(transfer.get(), loopback_address));
    EXPECT_EQ(KIND_IMAGE, take.get());
    EXPECT_TRUE(query(KIND_FIELD).bytes.empty());
}

}  // namespace
}  // namespace ril

// Offering and taking between services and played peers on loopback:
// acknowledgements, discovery, and the connection of a transfer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/interruption.h"
#include "remote/rendezvous.h"
#include "remote/socket_io.h"
#include "remote/tests/peer_fixtures.h"
#include "remote/wire_stream.h"
#include "ril.h"

namespace ril {
namespace {

using Exchange = PeerTest;
using clock_type = std::chrono::steady_clock;

TEST_F(Exchange, SendOfferReadsTheAcknowledgement)
{
    RendezvousService &service = started_service();
    enum reply_mode { ack_1, ack_2, ack_0, ack_17, ack_minus_1, other_port, other_address, short_reply, silence };
    struct reply_case {
        const char *what;
        reply_mode mode;
        int expected;
    };
    const reply_case cases[] = {
        {"queued", ack_1, 1},
        {"nobody waits", ack_2, 2},
        {"no list", ack_0, 0},
        {"a status no service sends", ack_17, -3},
        {"a negative status", ack_minus_1, -3},
        {"reply from another port", other_port, -4},
        {"reply from another address", other_address, -5},
        {"reply of 2 bytes", short_reply, -3},
        {"no reply", silence, -2},
    };
    for (const reply_case &c : cases) {
        SCOPED_TRACE(c.what);
        fake_peer peer;
        auto played = std::async(std::launch::async, [&] {
            received_datagram dg;
            if (!peer.receive(&dg))
                return false;
            bool right = dg.complete && dg.decoded.type == DG_OFFER &&
                         dg.decoded.words[0] == KIND_FIELD &&
                         word_port(dg.decoded.words[1]) == service.service_port() &&
                         word_port(dg.decoded.words[2]) == 45678;
            const int16_t status = c.mode == ack_2        ? 2
                                   : c.mode == ack_0      ? 0
                                   : c.mode == ack_17     ? 17
                                   : c.mode == ack_minus_1 ? -1
                                                          : 1;
            datagram ack{DG_ACK, {status, 0, 0}};
            if (c.mode == ack_1 || c.mode == ack_2 || c.mode == ack_0 || c.mode == ack_17 || c.mode == ack_minus_1) {
                peer.send(ack, dg.from_port);
            } else if (c.mode == other_port) {
                fake_peer(loopback_address).send(ack, dg.from_port);
            } else if (c.mode == other_address) {
                fake_peer(stranger_address, peer.port()).send(ack, dg.from_port);
            } else if (c.mode == short_reply) {
                peer.send_bytes({0x00, 0x00}, dg.from_port);
            }
            return right;
        });
        auto start = clock_type::now();
        EXPECT_EQ(c.expected,
                  service.send_offer(DG_OFFER, offer_record{peer.port(), loopback_address, 45678, KIND_FIELD}));
        EXPECT_TRUE(played.get());
        if (c.mode == silence) {
            EXPECT_GE(clock_type::now() - start, std::chrono::milliseconds(test_reply_ms - 20));
        }
    }
}

// An offer datagram can be lost on the way (a peer's receive buffer that a
// burst filled): the same datagram goes again from the same socket until
// one is acknowledged within the reply timeout. A peer that never answers
// gets it more than once, and the offer fails after the reply timeout.
TEST_F(Exchange, AnOfferIsSentAgainUntilAcknowledged)
{
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 1000;
    RendezvousService giver(config);
    ASSERT_EQ(0, giver.start_service(0));
    for (size_t lost : {1u, 2u}) {
        SCOPED_TRACE(lost);
        fake_peer peer;
        auto played = std::async(std::launch::async, [&] {
            std::vector<received_datagram> got;
            received_datagram dg;
            while (got.size() <= lost && peer.receive(&dg, 1000))
                got.push_back(dg);
            if (got.size() > lost)
                peer.send(datagram{DG_ACK, {ACK_QUEUED, 0, 0}}, got.back().from_port);
            return got;
        });
        EXPECT_EQ(ACK_QUEUED,
                  giver.send_offer(DG_BLOCKING_OFFER, offer_record{peer.port(), loopback_address, 45678, KIND_FIELD}));
        const std::vector<received_datagram> got = played.get();
        ASSERT_EQ(lost + 1, got.size());
        for (const received_datagram &dg : got) {
            EXPECT_EQ(got[0].bytes, dg.bytes);
            EXPECT_EQ(got[0].from_port, dg.from_port);
        }
    }

    fake_peer deaf;
    const clock_type::time_point start = clock_type::now();
    EXPECT_EQ(-2, giver.send_offer(DG_BLOCKING_OFFER, offer_record{deaf.port(), loopback_address, 45678, KIND_FIELD}));
    EXPECT_GE(clock_type::now() - start, std::chrono::milliseconds(config.reply_timeout_ms - 20));
    int sends = 0;
    received_datagram dg;
    while (deaf.receive(&dg, 0))
        sends++;
    EXPECT_GT(sends, 1);
    EXPECT_EQ(0, giver.stop_service());
}

// A take that waits for one peer leaves another's offer queued; the offer
// of its peer reaches it, it connects, and a field travels over the connection.
TEST_F(Exchange, OfferToATakingPeer)
{
    RendezvousService &giver = started_service();
    RendezvousService &taker = started_service();
    socket_fd unused(open_tcp_listener(loopback_address));
    fake_peer other;
    other.send(datagram{DG_BLOCKING_OFFER,
                        {KIND_FIELD, port_word(other.port()),
                         port_word(static_cast<uint16_t>(local_port(unused.get())))}},
               taker.service_port());
    received_datagram ack;
    ASSERT_TRUE(other.receive(&ack));
    auto taken = std::async(std::launch::async, [&] {
        return take(taker, loopback_address, giver.service_port(), KIND_FIELD, true);
    });
    offer_result given = offer(giver, loopback_address, taker.service_port(), KIND_FIELD, true);
    offer_result got = taken.get();
    socket_fd give_end(given.fd), take_end(got.fd);
    ASSERT_TRUE(give_end.valid());
    ASSERT_TRUE(take_end.valid());
    EXPECT_EQ(XFER_CONNECTED, given.status);
    EXPECT_EQ(loopback_address, given.address);
    EXPECT_EQ(taker.service_port(), given.port);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(loopback_address, got.address);
    EXPECT_EQ(giver.service_port(), got.port);
    EXPECT_EQ(KIND_FIELD, got.kind);
    ASSERT_EQ(1u, taker.pending_offers().size());  // the other peer's offer
    EXPECT_EQ(other.port(), taker.pending_offers()[0].service_port);

    wire_stream out, in;
    out.fd = give_end.get();
    in.fd = take_end.get();
    const int32_t values[] = {3, -4, 5};
    ASSERT_EQ(0, put_text(out, "f"));
    ASSERT_EQ(0, put_field(out, TYPE_INT, 3, values));
    ASSERT_EQ(0, flush_stream(out));
    char *name = nullptr;
    ASSERT_EQ(0, get_name(in, &name));
    EXPECT_STREQ("f", name);
    free(name);
    wire_field field;
    ASSERT_EQ(0, get_field(in, &field));
    ASSERT_EQ(3, field.count);
    EXPECT_EQ(-4, static_cast<int32_t *>(field.data)[1]);
    free_typed_vector(field.type, field.count, field.data);
}

TEST_F(Exchange, OffersWhereNobodyWaits)
{
    RendezvousService &giver = started_service();
    RendezvousService &other = started_service();
    // Not blocking: acknowledged 2, nothing queued there.
    offer_result r = offer(giver, loopback_address, other.service_port(), KIND_IMAGE, false);
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_NOTHING, r.status);
    EXPECT_TRUE(other.pending_offers().empty());

    // Blocking: queued there, and taken later by a take that does not wait.
    auto given = std::async(std::launch::async, [&] {
        return offer(giver, loopback_address, other.service_port(), KIND_IMAGE, true);
    });
    for (int i = 0; i < 500 && other.pending_offers().empty(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(1u, other.pending_offers().size());
    offer_result got = take(other, 0, 0, KIND_ANY, false);
    socket_fd take_end(got.fd);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(KIND_IMAGE, got.kind);
    offer_result sent = given.get();
    socket_fd give_end(sent.fd);
    EXPECT_EQ(XFER_CONNECTED, sent.status);
    write_text(give_end.get(), "item");
    give_end.reset();
    EXPECT_EQ("item", read_all(take_end.get()));
}

// An offer whose peer no longer listens (or never did) is dropped when its
// connect fails, and the take goes on to the next one: a dead offer must
// not stand first in every later take.
TEST_F(Exchange, DeadOffersAreDroppedAndTheNextTaken)
{
    RendezvousService &taker = started_service();
    uint16_t dead_port;
    {
        socket_fd gone(open_tcp_listener(loopback_address));
        dead_port = static_cast<uint16_t>(local_port(gone.get()));
    }
    auto queue = [&](fake_peer &peer, uint16_t transfer_port) {
        peer.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(peer.port()), port_word(transfer_port)}},
                  taker.service_port());
        received_datagram ack;
        ASSERT_TRUE(peer.receive(&ack));
        ASSERT_EQ(ACK_QUEUED, ack.decoded.words[0]);
    };

    // Alone, the dead offer fails the take and is gone.
    fake_peer dead;
    queue(dead, dead_port);
    offer_result r = take(taker, 0, 0, KIND_FIELD, false);
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_FAILED, r.status);
    EXPECT_TRUE(taker.pending_offers().empty());

    // Ahead of a live one, it is skipped: a take without waiting and a
    // blocking take both reach the live offer behind it.
    socket_fd live(open_tcp_listener(loopback_address));
    const uint16_t live_port = static_cast<uint16_t>(local_port(live.get()));
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "not blocking");
        fake_peer another_dead, alive;
        queue(another_dead, dead_port);
        queue(alive, live_port);
        offer_result got = take(taker, 0, 0, KIND_FIELD, blocking);
        socket_fd take_end(got.fd);
        EXPECT_EQ(XFER_CONNECTED, got.status);
        EXPECT_EQ(alive.port(), got.port);
        socket_fd accepted(accept_from(live.get(), loopback_address, 5000));
        EXPECT_TRUE(accepted.valid());
        EXPECT_TRUE(taker.pending_offers().empty());
    }
}

// Offers whose connects are never answered cost a take one reply timeout
// together, not one each: the connects start one after another a share of
// the timeout apart, and the first to answer is taken.
TEST_F(Exchange, SilentOffersCostOneReplyTimeoutTogether)
{
    RendezvousService &taker = started_service();
    const int silent_offers = 8;
    silent_ports silent(3 * silent_offers);
    size_t next_silent = 0;
    auto queue = [&](fake_peer &peer, uint16_t transfer_port) {
        peer.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(peer.port()), port_word(transfer_port)}},
                  taker.service_port());
        received_datagram ack;
        ASSERT_TRUE(peer.receive(&ack));
        ASSERT_EQ(ACK_QUEUED, ack.decoded.words[0]);
    };
    auto took_ms = [](clock_type::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - start).count();
    };

    // Alone, they fail a take without waiting once, and are gone.
    std::vector<fake_peer> peers;
    for (int i = 0; i < silent_offers; i++) {
        peers.emplace_back();
        queue(peers.back(), silent[next_silent++]);
    }
    clock_type::time_point start = clock_type::now();
    offer_result r = take(taker, 0, 0, KIND_FIELD, false);
    EXPECT_LT(took_ms(start), 3 * test_reply_ms);
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_FAILED, r.status);
    EXPECT_TRUE(taker.pending_offers().empty());

    // Ahead of a live offer, neither kind of take waits for them.
    socket_fd live(open_tcp_listener(loopback_address));
    const uint16_t live_port = static_cast<uint16_t>(local_port(live.get()));
    for (bool blocking : {false, true}) {
        SCOPED_TRACE(blocking ? "blocking" : "not blocking");
        for (int i = 0; i < silent_offers; i++) {
            peers.emplace_back();
            queue(peers.back(), silent[next_silent++]);
        }
        fake_peer alive;
        queue(alive, live_port);
        start = clock_type::now();
        offer_result got = take(taker, 0, 0, KIND_FIELD, blocking);
        EXPECT_LT(took_ms(start), 3 * test_reply_ms);
        socket_fd take_end(got.fd);
        EXPECT_EQ(XFER_CONNECTED, got.status);
        EXPECT_EQ(alive.port(), got.port);
        socket_fd accepted(accept_from(live.get(), loopback_address, 5000));
        EXPECT_TRUE(accepted.valid());
        // The silent ones still waiting when it answered keep their place,
        // with the time they have left, for the next take.
        std::vector<offer_record> left = taker.pending_offers();
        EXPECT_FALSE(left.empty());
        for (const offer_record &o : left)
            EXPECT_NE(live_port, o.transfer_port);
    }
}

// Offers from peers that each answer, or not, as the test says.
class offer_queue {
public:
    explicit offer_queue(RendezvousService &taker) : taker_(taker) {}
    // A blocking offer from a new peer; its acknowledgement's status.
    int offer(uint16_t transfer_port, int kind)
    {
        peers_.emplace_back();
        fake_peer &peer = peers_.back();
        peer.send(datagram{DG_BLOCKING_OFFER, {static_cast<int16_t>(kind), port_word(peer.port()), port_word(transfer_port)}},
                  taker_.service_port());
        received_datagram ack;
        if (!peer.receive(&ack) || ack.decoded.type != DG_ACK)
            return -1;
        return ack.decoded.words[0];
    }
    uint16_t last_port() const { return peers_.back().port(); }

private:
    RendezvousService &taker_;
    std::deque<fake_peer> peers_;
};

// A full queue of silent offers: a real offer that comes while a blocking
// take tries them is still awaited, joins the take and is taken; only
// silent ones stay behind.
TEST_F(Exchange, ARealOfferComingWhileSilentOnesAreTriedIsTaken)
{
    RendezvousService &taker = started_service();
    silent_ports silent(max_unsolicited_offers);
    offer_queue offers(taker);
    for (size_t i = 0; i < max_unsolicited_offers; i++)
        ASSERT_EQ(ACK_QUEUED, offers.offer(silent[i], KIND_DATA_FRAME));
    auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_DATA_FRAME, true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(test_reply_ms / 4));

    socket_fd live(open_tcp_listener(loopback_address));
    EXPECT_EQ(ACK_QUEUED, offers.offer(static_cast<uint16_t>(local_port(live.get())), KIND_DATA_FRAME));
    const uint16_t real_port = offers.last_port();
    const bool ended = taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the blocking take still waits";
    if (!ended) {
        // Let the take go, so that the test itself ends.
        socket_fd spare(open_tcp_listener(loopback_address));
        offers.offer(static_cast<uint16_t>(local_port(spare.get())), KIND_DATA_FRAME);
        taken.wait();
    }
    offer_result got = taken.get();
    socket_fd take_end(got.fd);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(real_port, got.port);
    for (const offer_record &o : taker.pending_offers())
        EXPECT_NE(real_port, o.service_port);
}

// A take that does not wait, with a full round of silent offers, has no
// later round for an offer that comes meanwhile: its sender is told at
// once that nobody waits rather than being left to wait for a connect.
TEST_F(Exchange, AFullRoundOfATakeThatDoesNotWaitAwaitsNoMoreOffers)
{
    RendezvousService &taker = started_service();
    silent_ports silent(max_offers_per_round + 1);
    offer_queue offers(taker);
    for (size_t i = 0; i < max_offers_per_round; i++)
        ASSERT_EQ(ACK_QUEUED, offers.offer(silent[i], KIND_FIELD));
    auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_FIELD, false); });
    // The round runs once its first silent offers are given up (the last
    // ones still wait then).
    const int64_t deadline = steady_now_ms() + 5000;
    while (taker.pending_offers().size() == max_offers_per_round && steady_now_ms() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fake_peer late;
    late.send(datagram{DG_OFFER, {KIND_FIELD, port_word(late.port()), port_word(silent[max_offers_per_round])}},
              taker.service_port());
    received_datagram ack;
    ASSERT_TRUE(late.receive(&ack));
    EXPECT_EQ(ACK_NOT_WAITED_FOR, ack.decoded.words[0]);
    offer_result got = taken.get();
    EXPECT_EQ(-1, got.fd);
    EXPECT_EQ(XFER_FAILED, got.status);
    EXPECT_TRUE(taker.pending_offers().empty());
}

// A real peer whose connect takes a second (its first SYN is lost, the
// second comes a second later) stands last behind 63 silent offers: it
// still gets the whole reply timeout from its own start.
TEST_F(Exchange, ASlowPeerLastInTheQueueGetsItsWholeReplyTime)
{
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 1500;
    RendezvousService taker(config);
    ASSERT_EQ(0, taker.start_service(0));
    silent_ports silent(max_unsolicited_offers - 1);
    silent_port slow;
    offer_queue offers(taker);
    for (size_t i = 0; i + 1 < max_unsolicited_offers; i++)
        ASSERT_EQ(ACK_QUEUED, offers.offer(silent[i], KIND_FIELD));
    ASSERT_EQ(ACK_QUEUED, offers.offer(slow.port, KIND_FIELD));
    const uint16_t slow_peer = offers.last_port();

    // The slow peer's queue has room again once its connect has started
    // (about 1.48 s into the take): its second SYN, a second after the
    // first, is answered.
    auto freed = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        socket_fd filler(accept(slow.listener.get(), nullptr, nullptr));
        return filler.valid();
    });
    clock_type::time_point start = clock_type::now();
    offer_result got = take(taker, 0, 0, KIND_FIELD, false);
    const auto took = clock_type::now() - start;
    socket_fd take_end(got.fd);
    EXPECT_TRUE(freed.get());
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(slow_peer, got.port);
    EXPECT_LT(took, std::chrono::milliseconds(3 * config.reply_timeout_ms));
    EXPECT_EQ(0, taker.stop_service());
}

// A peer that acknowledges a non-blocking offer as awaited but never
// connects: the offer gives up after the accept's time limit.
TEST_F(Exchange, AnAwaitedOfferWhoseTakerNeverConnectsEnds)
{
    RendezvousService &giver = started_service();
    fake_peer peer;
    uint16_t transfer_port = 0;
    auto played = std::async(std::launch::async, [&] {
        received_datagram dg;
        if (!peer.receive(&dg, 5000))
            return;
        transfer_port = word_port(dg.decoded.words[2]);
        peer.send(datagram{DG_ACK, {ACK_QUEUED, 0, 0}}, dg.from_port);
    });
    auto given = std::async(std::launch::async, [&] {
        return offer(giver, loopback_address, peer.port(), KIND_FIELD, false);
    });
    const bool ended = given.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    played.get();
    EXPECT_TRUE(ended);
    if (!ended) {
        // Let the hanging accept go, so the test itself ends.
        socket_fd release(connect_tcp(loopback_address, transfer_port, 1000));
    }
    offer_result r = given.get();
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_FAILED, r.status);
}

// An offer that gives no connection says what happened, for the command's
// detail line: more than "Socket creation failed".
TEST_F(Exchange, AnOfferThatFailsSaysWhy)
{
    RendezvousService &giver = started_service();
    constexpr int no_reply = -1;
    struct failure_case {
        const char *what;
        int ack;  // the status acknowledged, or no_reply
        bool blocking;
        int status;
        const char *said;  // %u: the peer's port
    };
    const failure_case cases[] = {
        {"no acknowledgement", no_reply, true, XFER_NOTHING,
         "No acknowledgement of the offer came from the peer at 127.0.0.1 port %u within 200 ms"},
        {"no queue there", ACK_NO_LIST, true, XFER_FAILED,
         "The offer was not queued: the peer at 127.0.0.1 port %u has no queue of offers"},
        {"awaited but never taken", ACK_QUEUED, false, XFER_FAILED,
         "The peer at 127.0.0.1 port %u said it waits for the item but did not connect within 500 ms"},
    };
    for (const failure_case &c : cases) {
        SCOPED_TRACE(c.what);
        fake_peer peer;
        auto played = std::async(std::launch::async, [&] {
            received_datagram dg;
            if (peer.receive(&dg, 5000) && c.ack != no_reply)
                peer.send(datagram{DG_ACK, {static_cast<int16_t>(c.ack), 0, 0}}, dg.from_port);
        });
        offer_result r = offer(giver, loopback_address, peer.port(), KIND_FIELD, c.blocking);
        played.get();
        EXPECT_EQ(-1, r.fd);
        EXPECT_EQ(c.status, r.status);
        char said[200];
        std::snprintf(said, sizeof said, c.said, static_cast<unsigned>(peer.port()));
        EXPECT_EQ(said, giver.last_failure());
    }
}

// Whoever connects first does not get the item: only the peer that took
// the offer does.
TEST_F(Exchange, StrangerAtTheTransferPortIsTurnedAway)
{
    RendezvousService &giver = started_service();
    RendezvousService &taker = started_service();
    auto given = std::async(std::launch::async, [&] {
        return offer(giver, loopback_address, taker.service_port(), KIND_FIELD, true);
    });
    for (int i = 0; i < 500 && taker.pending_offers().empty(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(1u, taker.pending_offers().size());
    uint16_t transfer_port = taker.pending_offers()[0].transfer_port;

    socket_fd stranger(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(stranger_address);
    to.sin_addr.s_addr = htonl(loopback_address);
    to.sin_port = htons(transfer_port);
    ASSERT_EQ(0, bind(stranger.get(), reinterpret_cast<sockaddr *>(&from), sizeof from));
    ASSERT_EQ(0, connect(stranger.get(), reinterpret_cast<sockaddr *>(&to), sizeof to));
    EXPECT_EQ("", read_all(stranger.get()));  // closed by the giver, nothing sent

    offer_result got = take(taker, 0, 0, KIND_FIELD, false);
    socket_fd take_end(got.fd);
    ASSERT_TRUE(take_end.valid());
    offer_result sent = given.get();
    socket_fd give_end(sent.fd);
    ASSERT_TRUE(give_end.valid());
    write_text(give_end.get(), "for the taker");
    give_end.reset();
    EXPECT_EQ("for the taker", read_all(take_end.get()));
}

// Offers that arrive while a blocking take searches, or between its search
// and its sleep, always wake it.
TEST_F(Exchange, BlockingTakeWakesForEveryArrival)
{
    RendezvousService &taker = started_service();
    socket_fd transfer(open_tcp_listener(loopback_address));
    uint16_t transfer_port = static_cast<uint16_t>(local_port(transfer.get()));
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        fake_peer peer;
        auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_FIELD, true); });
        if (round % 2)
            std::this_thread::sleep_for(std::chrono::microseconds(50 * round));
        peer.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(peer.port()), port_word(transfer_port)}},
                  taker.service_port());
        ASSERT_EQ(std::future_status::ready, taken.wait_for(std::chrono::seconds(10)));
        offer_result got = taken.get();
        socket_fd take_end(got.fd);
        EXPECT_EQ(XFER_CONNECTED, got.status);
        EXPECT_EQ(peer.port(), got.port);
        socket_fd accepted(accept_from(transfer.get(), loopback_address));
    }
    EXPECT_TRUE(taker.pending_offers().empty());
}

// ---- Shares of the queue and dropped offers -----------------------------------------

// How a blocking take of a frame went once a real offer came into a flood.
struct take_in_flood {
    bool ended;               // within the wait
    clock_type::duration took;  // from the offer
    offer_result got;
};

// Waits up to `wait` for the take, then stops the flood (its ports refuse
// from then on); a take still waiting is let go with a spare live offer,
// so that a failed test ends too.
take_in_flood await_take(RendezvousService &taker, std::future<offer_result> &taken, silent_flood &flood,
                         clock_type::time_point offered, std::chrono::seconds wait)
{
    take_in_flood t{};
    t.ended = taken.wait_for(wait) == std::future_status::ready;
    t.took = clock_type::now() - offered;
    flood.stop();
    socket_fd spare;
    if (!t.ended) {
        spare.reset(open_tcp_listener(loopback_address));
        offer_queue real(taker);
        real.offer(static_cast<uint16_t>(local_port(spare.get())), KIND_DATA_FRAME);
        taken.wait();
    }
    t.got = taken.get();
    return t;
}

// One host offers silent items (a transfer port that never answers) without
// pause while a blocking take waits; a real offer from another address, a
// little later, is neither starved behind the flood nor pushed out of the
// queue by it: it is taken within a connect or two.
TEST_F(Exchange, ARealOfferGetsThroughAFloodOfSilentOnes)
{
    struct flood_shape {
        const char *what;
        int burst;
        int per_second;
    };
    const flood_shape shapes[] = {
        {"400 a second", 0, 400},
        {"a burst of 300, then 30 a second", 300, 30},
    };
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 2000;  // 64 connects that never answer: 4 s
    for (const flood_shape &shape : shapes) {
        SCOPED_TRACE(shape.what);
        RendezvousService taker(config);
        ASSERT_EQ(0, taker.start_service(0));
        auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_DATA_FRAME, true); });
        silent_flood flood(taker.service_port(), KIND_DATA_FRAME, shape.burst, shape.per_second);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        socket_fd live(open_tcp_listener(loopback_address));
        offer_queue real(taker);
        EXPECT_EQ(ACK_QUEUED, real.offer(static_cast<uint16_t>(local_port(live.get())), KIND_DATA_FRAME));
        const take_in_flood t = await_take(taker, taken, flood, clock_type::now(), std::chrono::seconds(3));
        socket_fd take_end(t.got.fd);
        EXPECT_TRUE(t.ended) << "the real offer was starved or pushed out";
        EXPECT_EQ(XFER_CONNECTED, t.got.status);
        EXPECT_EQ(real.last_port(), t.got.port);
        EXPECT_LT(t.took, std::chrono::milliseconds(1000));
        EXPECT_EQ(0, taker.stop_service());
    }
}

// Waits until the condition holds, at most timeout_ms: whether it held.
template <class Condition>
bool wait_until(Condition holds, int timeout_ms = 5000)
{
    const int64_t deadline = steady_now_ms() + timeout_ms;
    while (!holds()) {
        if (steady_now_ms() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Ten engines on one host offer to a collector while no receive waits, behind
// single silent offers of 64 or 1,000 other hosts: room is made from those,
// not from the host's offers one after another, and every engine's offer is
// taken.
TEST_F(Exchange, EveryRealOfferOfOneHostIsTakenBehindOtherHostsSilentOnes)
{
    constexpr int engines = 10;
    silent_port silent(any_address);
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 64;  // the silent offers tried ahead cost little
    for (int hosts_ahead : {64, 1000}) {
        SCOPED_TRACE(hosts_ahead);
        // The engines' offers end when the collector stops, before they go.
        std::vector<std::future<offer_result>> given;
        RendezvousService collector(config);
        ASSERT_EQ(0, collector.start_service(0));
        for (int i = 1; i <= hosts_ahead; i++) {
            fake_peer host(0x7F010000u + static_cast<uint32_t>(i));  // 127.1.0.1 and on
            host.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(host.port()), port_word(silent.port)}},
                      collector.service_port());
            received_datagram ack;
            ASSERT_TRUE(host.receive(&ack));
        }
        const uint16_t collector_port = collector.service_port();  // read here: the collector stops while they wait
        for (int e = 0; e < engines; e++) {
            RendezvousService &engine = started_service();
            given.push_back(std::async(std::launch::async, [&engine, collector_port] {
                return offer(engine, loopback_address, collector_port, KIND_FIELD, true);
            }));
        }
        // Each engine's offer is queued, or its sender told it was dropped.
        const auto settled = [&] {
            size_t queued = 0;
            for (const offer_record &o : collector.pending_offers())
                queued += o.address == loopback_address;
            size_t told = 0;
            for (auto &g : given)
                told += g.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            return queued + told == engines;
        };
        ASSERT_TRUE(wait_until(settled));

        int taken = 0;
        const int64_t deadline = steady_now_ms() + 5000;
        while (taken < engines && steady_now_ms() < deadline) {
            offer_result got = take(collector, 0, 0, KIND_FIELD, false);
            socket_fd take_end(got.fd);
            taken += got.fd >= 0;
        }
        EXPECT_EQ(engines, taken);
        // A sender still waiting is told when the collector stops.
        EXPECT_EQ(0, collector.stop_service());
        for (int e = 0; e < engines; e++) {
            offer_result r = given[static_cast<size_t>(e)].get();
            socket_fd give_end(r.fd);
            EXPECT_EQ(XFER_CONNECTED, r.status) << "engine " << e;
        }
    }
}

// A collector takes in a loop, each item keeping it a while after its take
// (as a receive reads and stores the item), while 80 engines offer one
// after another within a few dozen milliseconds, as engines started at once
// do. An offer that comes between two takes of the loop is awaited as one
// that comes during a take: none is dropped to make room for later ones,
// and every engine's item is taken.
TEST_F(Exchange, AReceiveLoopTakesEveryOffer)
{
    static constexpr int engines = 80;  // more than the offers kept while no take waits, and the few taken meanwhile
    static constexpr int item_ms = 10;
    allow_open_files(16 * engines + 1024);
    // Reply times that a loaded machine does not run out of.
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 2000;
    std::vector<std::unique_ptr<RendezvousService>> services;  // each stops as it goes
    const auto started = [&] {
        services.push_back(std::make_unique<RendezvousService>(config));
        EXPECT_EQ(0, services.back()->start_service(0));
        return services.back().get();
    };
    RendezvousService *collector = started();
    const uint16_t collector_port = collector->service_port();
    // The loop ends after the engines' items, or at a spare offer's "end".
    auto loop = std::async(std::launch::async, [collector] {
        int taken = 0;
        while (taken < engines) {
            offer_result got = take(*collector, 0, 0, KIND_FIELD, true);
            socket_fd take_end(got.fd);
            if (got.fd < 0 || read_all(got.fd) == "end")
                break;
            taken++;
        }
        return taken;
    });
    // An engine's blocking offer, then its item once taken: the status.
    const auto give = [collector_port](RendezvousService *giver, const char *item) {
        offer_result r = offer(*giver, loopback_address, collector_port, KIND_FIELD, true);
        socket_fd give_end(r.fd);
        if (r.fd >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(item_ms));
            write_text(r.fd, item);
        }
        return r.status;
    };

    std::vector<RendezvousService *> givers;
    for (int e = 0; e < engines; e++)
        givers.push_back(started());
    std::vector<std::future<int>> given;
    for (int e = 0; e < engines; e++)
        given.push_back(std::async(std::launch::async, [&give, giver = givers[static_cast<size_t>(e)], e] {
            std::this_thread::sleep_for(std::chrono::microseconds(500 * e));
            return give(giver, "item");
        }));
    // Each engine's offer ends: taken, or its sender told it was dropped.
    int sent = 0;
    for (auto &g : given)
        sent += g.get() == XFER_CONNECTED;
    EXPECT_EQ(engines, sent) << engines - sent << " offers were dropped";
    std::future<int> spare;
    if (loop.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
        // The loop waits for items that never come: let it go.
        spare = std::async(std::launch::async, [&give, giver = started()] { return give(giver, "end"); });
    }
    EXPECT_EQ(engines, loop.get());
    // A spare offer the loop did not take is told so when the collector stops.
    EXPECT_EQ(0, collector->stop_service());
    if (spare.valid())
        spare.wait();
}

// A flood from the engine's own address, each offer naming another service
// port, sent from one socket or from many in turn, with a silent transfer
// port of its own each or one for all: the engine's real offer is still
// taken at once, and the flood's offers make the room. The flood has run a
// while (its sockets have offered more than once) and fills the queue
// before the real offer comes.
TEST_F(Exchange, ARealOfferGetsThroughAFloodFromItsOwnAddress)
{
    struct own_address_flood {
        const char *what;
        flood_shape shape;
    };
    const int full = static_cast<int>(max_queued_offers);
    const own_address_flood floods[] = {
        {"one socket, 2,000 a second", {loopback_address, 1, full + 44, full + 44, 2000}},
        {"one socket, 200 a second", {loopback_address, 1, full + 44, full + 44, 200}},
        {"300 sockets in turn, 2,000 a second", {loopback_address, 300, full + 44, 2 * 300, 2000}},
        {"300 sockets in turn, 200 a second", {loopback_address, 300, full + 44, 2 * 300, 200}},
        {"300 sockets in turn, one transfer port", {loopback_address, 300, 1, 2 * 300, 2000}},
    };
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 5000;  // an engine's: the flood's connects keep their places
    for (const own_address_flood &f : floods) {
        SCOPED_TRACE(f.what);
        RendezvousService taker(config);
        ASSERT_EQ(0, taker.start_service(0));
        RendezvousService &engine = started_service();
        auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_DATA_FRAME, true); });
        silent_flood flood(taker.service_port(), KIND_DATA_FRAME, f.shape);
        const size_t filled = f.shape.transfer_ports > 1 ? max_queued_offers : 1;
        EXPECT_TRUE(wait_until([&] {
            return flood.sent() >= f.shape.burst && taker.pending_offers().size() >= filled;
        }));

        const clock_type::time_point offered = clock_type::now();
        const uint16_t taker_port = taker.service_port();  // read here: the taker stops while it may wait
        auto given = std::async(std::launch::async, [&engine, taker_port] {
            return offer(engine, loopback_address, taker_port, KIND_DATA_FRAME, true);
        });
        const take_in_flood t = await_take(taker, taken, flood, offered, std::chrono::seconds(2));
        socket_fd take_end(t.got.fd);
        EXPECT_TRUE(t.ended) << "the real offer was pushed out or starved";
        EXPECT_EQ(engine.service_port(), t.got.port);
        EXPECT_LT(t.took, std::chrono::milliseconds(1000));
        EXPECT_EQ(0, taker.stop_service());  // a sender still waiting is told
        offer_result sent = given.get();
        socket_fd give_end(sent.fd);
        EXPECT_EQ(XFER_CONNECTED, sent.status);
    }
}

// A take that does not wait turns to an offer of another address before the
// silent offers one host queued ahead of it; those were not given their
// time, so they stay queued.
TEST_F(Exchange, ATakeThatDoesNotWaitTurnsToAnotherAddressFirst)
{
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 2000;
    RendezvousService taker(config);
    ASSERT_EQ(0, taker.start_service(0));
    silent_ports silent(max_unsolicited_offers - 1, stranger_address);
    fake_peer host(stranger_address);
    for (uint16_t claimed = 1; claimed < max_unsolicited_offers; claimed++) {
        host.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(claimed), port_word(silent[claimed - 1])}},
                  taker.service_port());
        received_datagram ack;
        ASSERT_TRUE(host.receive(&ack));
        ASSERT_EQ(ACK_QUEUED, ack.decoded.words[0]);
    }
    socket_fd live(open_tcp_listener(loopback_address));
    offer_queue real(taker);
    ASSERT_EQ(ACK_QUEUED, real.offer(static_cast<uint16_t>(local_port(live.get())), KIND_FIELD));

    const clock_type::time_point start = clock_type::now();
    offer_result got = take(taker, 0, 0, KIND_FIELD, false);
    const auto took = clock_type::now() - start;
    socket_fd take_end(got.fd);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(real.last_port(), got.port);
    EXPECT_LT(took, std::chrono::milliseconds(500));  // behind the 63, it would start after 2 s
    EXPECT_EQ(max_unsolicited_offers - 1, taker.pending_offers().size());
    EXPECT_EQ(0, taker.stop_service());
}

// Two real peers, the first slow (its first SYN is lost, as when its
// listener is busy): the fast one is taken, and the slow offer, still
// connecting then, keeps its place; the next take gets it.
TEST_F(Exchange, AnOfferStillConnectingWhenAnotherIsTakenKeepsItsPlace)
{
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 3000;
    RendezvousService taker(config);
    ASSERT_EQ(0, taker.start_service(0));
    silent_port slow;
    socket_fd fast(open_tcp_listener(loopback_address));
    offer_queue offers(taker);
    ASSERT_EQ(ACK_QUEUED, offers.offer(slow.port, KIND_FIELD));
    const uint16_t slow_peer = offers.last_port();
    ASSERT_EQ(ACK_QUEUED, offers.offer(static_cast<uint16_t>(local_port(fast.get())), KIND_FIELD));
    const uint16_t fast_peer = offers.last_port();

    offer_result first = take(taker, 0, 0, KIND_FIELD, false);
    socket_fd first_end(first.fd);
    EXPECT_EQ(XFER_CONNECTED, first.status);
    EXPECT_EQ(fast_peer, first.port);
    std::vector<offer_record> left = taker.pending_offers();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(slow_peer, left[0].service_port);

    // Its listener has room again: the next take reaches it.
    socket_fd filler(accept(slow.listener.get(), nullptr, nullptr));
    offer_result second = take(taker, 0, 0, KIND_FIELD, false);
    socket_fd second_end(second.fd);
    EXPECT_EQ(XFER_CONNECTED, second.status);
    EXPECT_EQ(slow_peer, second.port);
    EXPECT_TRUE(taker.pending_offers().empty());
    EXPECT_EQ(0, taker.stop_service());
}

// An offer still connecting when another was taken keeps only the connect
// time it has left: one that never answers is given up once its time in
// all has run out, not after a whole time in every take.
TEST_F(Exchange, AnOfferKeepsOnlyTheConnectTimeItHasLeft)
{
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 1000;
    RendezvousService taker(config);
    ASSERT_EQ(0, taker.start_service(0));
    silent_port silent;
    offer_queue offers(taker);
    ASSERT_EQ(ACK_QUEUED, offers.offer(silent.port, KIND_FIELD));
    const clock_type::time_point asked = clock_type::now();
    auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_FIELD, true); });
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    socket_fd live(open_tcp_listener(loopback_address));
    ASSERT_EQ(ACK_QUEUED, offers.offer(static_cast<uint16_t>(local_port(live.get())), KIND_FIELD));
    ASSERT_EQ(std::future_status::ready, taken.wait_for(std::chrono::seconds(5)));
    offer_result first = taken.get();
    socket_fd first_end(first.fd);
    EXPECT_EQ(offers.last_port(), first.port);
    ASSERT_EQ(1u, taker.pending_offers().size());

    const clock_type::time_point start = clock_type::now();
    offer_result second = take(taker, 0, 0, KIND_FIELD, false);
    const auto took = clock_type::now() - start;
    EXPECT_EQ(XFER_FAILED, second.status);
    // The silent offer's connect began after `asked`: it is given up at its
    // own deadline, neither earlier nor a whole connect time (1000 ms) later,
    // however long a loaded machine took to hand over the first offer.
    EXPECT_GE(start + took - asked, std::chrono::milliseconds(1000));
    EXPECT_LT(took, std::chrono::milliseconds(850));
    EXPECT_TRUE(taker.pending_offers().empty());
    EXPECT_EQ(0, taker.stop_service());
}

// The peer's word that it dropped the offer (an acknowledgement saying
// nobody waits, to this service's port) ends a blocking offer at once with
// status 2, whether it comes after the offer's acknowledgement or before;
// the same datagram from anyone else, or another status, does not.
TEST_F(Exchange, APeerThatDropsTheOfferEndsIt)
{
    RendezvousService &giver = started_service();
    enum notice_mode { after_ack, before_ack, from_other_port, from_other_address, status_queued };
    struct notice_case {
        const char *what;
        notice_mode mode;
        bool ends;
    };
    const notice_case cases[] = {
        {"dropped after its acknowledgement", after_ack, true},
        {"dropped before its acknowledgement came", before_ack, true},
        {"the word from another port", from_other_port, false},
        {"the word from another address", from_other_address, false},
        {"an acknowledgement saying queued", status_queued, false},
    };
    for (const notice_case &c : cases) {
        SCOPED_TRACE(c.what);
        fake_peer peer;
        uint16_t transfer_port = 0;
        auto played = std::async(std::launch::async, [&] {
            received_datagram dg;
            if (!peer.receive(&dg, 5000))
                return false;
            transfer_port = word_port(dg.decoded.words[2]);
            const datagram ack{DG_ACK, {ACK_QUEUED, 0, 0}};
            const int16_t status = c.mode == status_queued ? ACK_QUEUED : ACK_NOT_WAITED_FOR;
            const datagram notice{DG_ACK, {status, 0, 0}};
            if (c.mode != before_ack)
                peer.send(ack, dg.from_port);
            if (c.mode == from_other_port)
                fake_peer(loopback_address).send(notice, giver.service_port());
            else if (c.mode == from_other_address)
                fake_peer(stranger_address, peer.port()).send(notice, giver.service_port());
            else
                peer.send(notice, giver.service_port());
            if (c.mode == before_ack) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                peer.send(ack, dg.from_port);
            }
            return true;
        });
        auto given = std::async(std::launch::async, [&] {
            return offer(giver, loopback_address, peer.port(), KIND_FIELD, true);
        });
        const bool ended =
            given.wait_for(std::chrono::milliseconds(c.ends ? 2000 : 300)) == std::future_status::ready;
        ASSERT_TRUE(played.get());
        EXPECT_EQ(c.ends, ended);
        if (!ended) {
            socket_fd taker_end(connect_tcp(loopback_address, transfer_port, 1000));
            given.wait();
        }
        offer_result r = given.get();
        socket_fd give_end(r.fd);
        EXPECT_EQ(c.ends ? XFER_NOTHING : XFER_CONNECTED, r.status);
    }
}

// A blocking offer queued where nobody takes it ends when that service
// stops: the offers queued there are dropped, and their senders told.
TEST_F(Exchange, ABlockingOfferEndsWhenItsTakerStops)
{
    RendezvousService &giver = started_service();
    RendezvousService &taker = started_service();
    const uint16_t taker_port = taker.service_port();  // read here: the taker stops while the offer waits
    auto given = std::async(std::launch::async, [&giver, taker_port] {
        return offer(giver, loopback_address, taker_port, KIND_FIELD, true);
    });
    for (int i = 0; i < 500 && taker.pending_offers().empty(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(1u, taker.pending_offers().size());
    const uint16_t transfer_port = taker.pending_offers()[0].transfer_port;
    EXPECT_EQ(0, taker.stop_service());
    const bool ended = given.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    EXPECT_TRUE(ended);
    if (!ended) {
        socket_fd release(connect_tcp(loopback_address, transfer_port, 1000));
        given.wait();
    }
    offer_result r = given.get();
    socket_fd give_end(r.fd);
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_NOTHING, r.status);
}

// A blocking offer waits for as long as its peer runs. A peer that
// acknowledged the offer and then fell silent (killed, its machine gone)
// ends it with status 2 once it answered nothing for the gone time; a peer
// whose service runs (its listener acknowledges the sender's questions)
// keeps it waiting well past that time, until it takes the offer.
TEST_F(Exchange, ABlockingOfferEndsWhenItsPeerIsGone)
{
    rendezvous_config config = test_config({});
    config.peer_gone_ms = 800;
    RendezvousService giver(config);
    ASSERT_EQ(0, giver.start_service(0));

    // Silent after its acknowledgement.
    fake_peer gone;
    auto given = std::async(std::launch::async, [&giver, port = gone.port()] {
        return offer(giver, loopback_address, port, KIND_FIELD, true);
    });
    received_datagram offered;
    ASSERT_TRUE(gone.receive(&offered));
    ASSERT_EQ(DG_BLOCKING_OFFER, offered.decoded.type);
    const auto acknowledged = clock_type::now();
    gone.send(datagram{DG_ACK, {ACK_QUEUED, 0, 0}}, offered.from_port);
    const bool ended = given.wait_for(std::chrono::milliseconds(config.peer_gone_ms + 3000)) ==
                       std::future_status::ready;
    EXPECT_TRUE(ended) << "the offer still waits on a peer that is gone";
    if (!ended) {
        socket_fd release(connect_tcp(loopback_address, word_port(offered.decoded.words[2]), 1000));
        given.wait();
    }
    const auto took_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - acknowledged).count();
    offer_result r = given.get();
    socket_fd give_end(r.fd);
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_NOTHING, r.status);
    EXPECT_TRUE(giver.peer_gone());
    EXPECT_GE(took_ms, config.peer_gone_ms - 50);
    EXPECT_NE(std::string::npos, giver.last_failure().find("is gone")) << giver.last_failure();
    // The questions went to the peer's service port, and went again.
    int probes = 0;
    for (received_datagram dg; gone.receive(&dg, 0);)
        probes += dg.decoded.type == DG_PROBE;
    EXPECT_GE(probes, 2);

    // A live peer that takes the offer only after three gone times.
    RendezvousService &taker = started_service();
    auto waited = std::async(std::launch::async, [&giver, port = taker.service_port()] {
        return offer(giver, loopback_address, port, KIND_FIELD, true);
    });
    EXPECT_EQ(std::future_status::timeout, waited.wait_for(std::chrono::milliseconds(3 * config.peer_gone_ms)));
    offer_result got = take(taker, loopback_address, giver.service_port(), KIND_FIELD, true);
    socket_fd take_end(got.fd);
    ASSERT_EQ(std::future_status::ready, waited.wait_for(std::chrono::seconds(5)));
    offer_result sent = waited.get();
    socket_fd sent_end(sent.fd);
    EXPECT_EQ(XFER_CONNECTED, sent.status);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_FALSE(giver.peer_gone());
}

// The user's interrupt ends the waits that have no bound of their own: a
// blocking offer on a peer that runs but does not take it, a blocking take
// that nothing is offered to, and a blocking discovery nobody answers; each
// ends within a fraction of a second with status 2, saying it was
// interrupted. The next offer waits again once the request is cleared.
TEST_F(Exchange, AnInterruptEndsEveryWaitWithoutBound)
{
    fake_peer nobody;  // where the discovery's queries go, unanswered
    RendezvousService &giver = started_service({nobody.port()});
    RendezvousService &taker = started_service();
    struct wait_case {
        const char *what;
        std::function<offer_result()> wait;
    };
    const wait_case cases[] = {
        {"blocking offer", [&] { return offer(giver, loopback_address, taker.service_port(), KIND_FIELD, true); }},
        {"blocking take", [&] { return take(taker, 0, 0, KIND_MATRIX, true); }},
        {"blocking discovery", [&] { return offer(giver, 0, 0, KIND_FIELD, true); }},
    };
    for (const wait_case &c : cases) {
        SCOPED_TRACE(c.what);
        clear_interrupt();
        auto waiting = std::async(std::launch::async, c.wait);
        ASSERT_EQ(std::future_status::timeout, waiting.wait_for(std::chrono::milliseconds(300)));
        const auto asked = clock_type::now();
        request_interrupt();
        const bool ended = waiting.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
        const auto took_ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - asked).count();
        clear_interrupt();
        ASSERT_TRUE(ended);  // else the wait outlives the test
        offer_result r = waiting.get();
        socket_fd end(r.fd);
        EXPECT_EQ(-1, r.fd);
        EXPECT_EQ(XFER_NOTHING, r.status);
        EXPECT_LT(took_ms, 1000);
        EXPECT_TRUE(giver.interrupted() || taker.interrupted());
    }
    // Taken up again: the offer is queued at the taker and taken.
    auto given = std::async(std::launch::async, [&] {
        return offer(giver, loopback_address, taker.service_port(), KIND_FIELD, true);
    });
    offer_result got = take(taker, loopback_address, giver.service_port(), KIND_FIELD, true);
    socket_fd take_end(got.fd);
    offer_result sent = given.get();
    socket_fd give_end(sent.fd);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(XFER_CONNECTED, sent.status);
}

// ---- Bursts ---------------------------------------------------------------------

// Datagrams from 1,000 sockets, each sending in turn, from four threads as
// fast as they can, for the time given: more than a listener takes in, so
// its receive buffer stays full and most of what else comes meanwhile is
// lost.
class datagram_burst {
public:
    datagram_burst(uint16_t to_port, int ms) : sockets_(1000)
    {
        const int64_t end = steady_now_ms() + ms;
        for (size_t t = 0; t < senders; t++)
            threads_.emplace_back([this, to_port, end, t] {
                for (size_t n = t; steady_now_ms() < end; n += senders)
                    sockets_[n % sockets_.size()].send_bytes({0x00, 0x09, 0x00, 0x00}, to_port);
            });
    }
    ~datagram_burst()
    {
        for (std::thread &t : threads_)
            t.join();
    }

private:
    static constexpr size_t senders = 4;
    std::deque<fake_peer> sockets_;
    std::vector<std::thread> threads_;
};

// A real offer goes while a burst fills the taking engine's receive buffer:
// its datagram is sent again until acknowledged, and the take that waits
// for it gets it, each of three times.
TEST_F(Exchange, AnOfferMadeDuringABurstIsTaken)
{
    allow_open_files(4096);
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 2000;
    RendezvousService taker(config);
    ASSERT_EQ(0, taker.start_service(0));
    RendezvousService giver(config);
    ASSERT_EQ(0, giver.start_service(0));
    const uint16_t taker_port = taker.service_port();
    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE(round);
        auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_FIELD, true); });
        wait_until_taking(taker, KIND_FIELD);
        offer_result given;
        {
            datagram_burst burst(taker_port, 200);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            given = offer(giver, loopback_address, taker_port, KIND_FIELD, true);
        }
        socket_fd give_end(given.fd);
        EXPECT_EQ(XFER_CONNECTED, given.status) << giver.last_failure();
        if (given.fd < 0) {
            // Let the take go, so that the test itself ends.
            socket_fd spare(open_tcp_listener(loopback_address));
            offer_queue(taker).offer(static_cast<uint16_t>(local_port(spare.get())), KIND_FIELD);
            taken.wait();
        }
        offer_result got = taken.get();
        socket_fd take_end(got.fd);
        EXPECT_EQ(XFER_CONNECTED, got.status);
        EXPECT_EQ(giver.service_port(), got.port);
    }
    EXPECT_EQ(0, taker.stop_service());
    EXPECT_EQ(0, giver.stop_service());
}

// ---- Discovery -------------------------------------------------------------------

std::vector<fake_peer> discovery_sockets()
{
    std::vector<fake_peer> sockets;
    for (int i = 0; i < 5; i++)
        sockets.emplace_back();
    return sockets;
}

std::vector<uint16_t> ports_of(const std::vector<fake_peer> &sockets)
{
    std::vector<uint16_t> ports;
    for (const fake_peer &s : sockets)
        ports.push_back(s.port());
    return ports;
}

TEST_F(Exchange, DiscoveryThatNobodyAnswers)
{
    std::vector<fake_peer> listeners = discovery_sockets();
    RendezvousService &giver = started_service(ports_of(listeners));
    auto start = clock_type::now();
    offer_result r = offer(giver, 0, 0, KIND_MATRIX, false);
    auto took = clock_type::now() - start;
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_NO_ANSWER, r.status);
    EXPECT_GE(took, std::chrono::milliseconds(test_reply_ms - 20));
    EXPECT_LT(took, std::chrono::milliseconds(test_reply_ms * 10));
    for (fake_peer &s : listeners) {
        received_datagram query;
        ASSERT_TRUE(s.receive(&query, 0));
        EXPECT_TRUE(query.complete);
        EXPECT_EQ(DG_QUERY, query.decoded.type);
        EXPECT_EQ(KIND_MATRIX, query.decoded.words[0]);
        EXPECT_EQ(giver.service_port(), word_port(query.decoded.words[1]));
        EXPECT_FALSE(s.receive(&query, 0));  // one query each
    }
}

// A blocking offer asks again every reply timeout; this peer stays silent in
// round 1 and answers in round 2, after two datagrams discovery must skip.
TEST_F(Exchange, BlockingDiscoveryAnsweredInTheSecondRound)
{
    std::vector<fake_peer> listeners = discovery_sockets();
    RendezvousService &giver = started_service(ports_of(listeners));
    fake_peer &peer = listeners[2];
    auto played = std::async(std::launch::async, [&] {
        received_datagram query;
        if (!peer.receive(&query) || !peer.receive(&query))
            return std::string("no second query");
        peer.send_bytes({0x00, 0x05, 0x00, 0x00}, query.from_port);  // a short answer
        peer.send(datagram{DG_ACK, {1, 0, 0}}, query.from_port);       // not an answer
        peer.send(datagram{DG_ANSWER, {0, port_word(peer.port()), 0}}, query.from_port);
        received_datagram dg;
        if (!peer.receive(&dg) || dg.decoded.type != DG_BLOCKING_OFFER)
            return std::string("no blocking offer");
        peer.send(datagram{DG_ACK, {1, 0, 0}}, dg.from_port);
        socket_fd connection(connect_tcp(loopback_address, word_port(dg.decoded.words[2]), 2000));
        write_text(connection.get(), "x");
        return std::string("ok");
    });
    offer_result r = offer(giver, 0, 0, KIND_FIELD, true);
    socket_fd give_end(r.fd);
    EXPECT_EQ("ok", played.get());
    ASSERT_TRUE(give_end.valid());
    EXPECT_EQ(XFER_CONNECTED, r.status);
    EXPECT_EQ(loopback_address, r.address);
    EXPECT_EQ(peer.port(), r.port);
    EXPECT_EQ("x", read_all(give_end.get()));
    for (size_t i = 0; i < listeners.size(); i++) {
        if (i == 2)
            continue;
        received_datagram query;
        int queries = 0;
        while (listeners[i].receive(&query, 0))
            queries++;
        EXPECT_GE(queries, 2) << i;
    }
}

// A host that answers every query but says nobody waits: a non-blocking
// offer asks once and ends with status 2; it does not query again.
TEST_F(Exchange, NonBlockingDiscoveryEndsAfterOneRound)
{
    fake_peer answerer;
    RendezvousService &giver = started_service({answerer.port()});
    std::atomic<bool> done{false};
    auto played = std::async(std::launch::async, [&] {
        int queries = 0;
        const int64_t deadline = steady_now_ms() + 8 * test_reply_ms;
        while (!done && steady_now_ms() < deadline) {
            received_datagram dg;
            if (!answerer.receive(&dg, 20) || !dg.complete)
                continue;
            if (dg.decoded.type == DG_QUERY) {
                queries++;
                answerer.send(datagram{DG_ANSWER, {0, port_word(answerer.port()), 0}}, dg.from_port);
            } else if (dg.decoded.type == DG_OFFER) {
                answerer.send(datagram{DG_ACK, {ACK_NOT_WAITED_FOR, 0, 0}}, dg.from_port);
            }
        }
        return queries;
    });
    offer_result r = offer(giver, 0, 0, KIND_FIELD, false);
    done = true;
    EXPECT_EQ(-1, r.fd);
    EXPECT_EQ(XFER_NOTHING, r.status);
    EXPECT_EQ(1, played.get());
}

// Discovery finds a real service while it takes: the answer names it and
// the offer goes to it.
TEST_F(Exchange, DiscoveryFindsATakingService)
{
    RendezvousService &taker = started_service();
    RendezvousService &giver = started_service({taker.service_port()});
    auto taken = std::async(std::launch::async, [&] { return take(taker, 0, 0, KIND_ANY, true); });
    wait_until_taking(taker, KIND_CLASS_DATA);
    offer_result r = offer(giver, 0, 0, KIND_CLASS_DATA, false);
    socket_fd give_end(r.fd);
    offer_result got = taken.get();
    socket_fd take_end(got.fd);
    EXPECT_EQ(XFER_CONNECTED, r.status);
    EXPECT_EQ(taker.service_port(), r.port);
    EXPECT_EQ(XFER_CONNECTED, got.status);
    EXPECT_EQ(KIND_CLASS_DATA, got.kind);
    EXPECT_EQ(giver.service_port(), got.port);
}

TEST(ResolveHost, DottedTextAndLocalhost)
{
    struct host_case {
        const char *text;
        uint32_t address;
    };
    const host_case cases[] = {
        {"127.0.0.1", 0x7F000001}, {"10.1.2.3", 0x0A010203},   {"255.255.255.255", 0xFFFFFFFF},
        {"localhost", 0x7F000001}, {"1.2.3", 0},               {"256.1.1.1", 0},
        {"1.2.3.4.5", 0},          {"", 0},                    {nullptr, 0},
    };
    for (const host_case &c : cases)
        EXPECT_EQ(c.address, resolve_host(c.text)) << (c.text ? c.text : "(null)");
}

}  // namespace
}  // namespace ril

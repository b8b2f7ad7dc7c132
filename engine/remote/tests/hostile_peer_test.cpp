// A peer made of raw sockets on 127.0.0.1 offers items to the engine's own
// service and feeds what it likes through the connection: the engine refuses
// bad streams with -1404, creates nothing, and goes on working.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"
#include "remote/engine_service.h"
#include "remote/peer_table.h"
#include "remote/peer_text.h"
#include "remote/remote_module.h"
#include "remote/tests/peer_fixtures.h"
#include "remote/transfer_drivers.h"
#include "testing/field_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

std::string be32(uint32_t v)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>((v >> shift) & 0xFF);
    return s;
}

std::string wire_text(const std::string &t)
{
    return be32(static_cast<uint32_t>(t.size() + 1)) + t + std::string(1, '\0');
}

// An int field of one value.
std::string one_int(uint32_t v)
{
    return std::string("\0\1", 2) + be32(1) + be32(4) + be32(v);
}

class HostilePeer : public FieldHost {
protected:
    HostilePeer() : FieldHost(remote_commands, 0) {}
    void SetUp() override
    {
        FieldHost::SetUp();
        // What an item may hold is the same on every machine.
        set_request_limit(2.0 * (1u << 30));
        ASSERT_EQ(0, start_remote_service(0));
    }
    void TearDown() override
    {
        reset_remote_state();
        set_request_limit(0);
        FieldHost::TearDown();
    }

    // Offers an item of the kind from the fake peer (a blocking offer, so it
    // is queued though nobody waits), then serves `bytes` to whoever connects
    // within accept_ms (negative: without limit).
    void offer(int kind, const std::string &bytes, int accept_ms = -1)
    {
        socket_fd listener(open_tcp_listener(loopback_address));
        int transfer_port = local_port(listener.get());
        ASSERT_GT(transfer_port, 0);
        peer.send(datagram{DG_BLOCKING_OFFER,
                           {static_cast<int16_t>(kind), port_word(peer.port()),
                            port_word(static_cast<uint16_t>(transfer_port))}},
                  engine_service().service_port());
        received_datagram ack;
        ASSERT_TRUE(peer.receive(&ack));
        ASSERT_EQ(DG_ACK, ack.decoded.type);
        ASSERT_EQ(ACK_QUEUED, ack.decoded.words[0]);
        server = std::thread([fd = listener.release(), bytes, accept_ms] {
            socket_fd l(fd);
            socket_fd c(accept_from(l.get(), loopback_address, accept_ms));
            if (c.valid())
                send(c.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        });
    }
    int take(const char *line)
    {
        int rc = run(line);
        if (server.joinable())
            server.join();
        return rc;
    }
    // As take, the line run as a host runs it: what it printed.
    std::vector<std::string> take_printed(const char *line)
    {
        line_run r = KernelHost::run(line);
        if (server.joinable())
            server.join();
        return r.printed;
    }

    fake_peer peer;
    std::thread server;
};

TEST_F(HostilePeer, BadStreamsGiveReceiveFailedAndTheEngineLives)
{
    const std::string member = std::string("\0\x65", 2) + wire_text("a") + one_int(1);
    struct stream_case {
        const char *what;
        int kind;
        std::string bytes;
        const char *must_not_exist;
    };
    const stream_case cases[] = {
        {"a frame into /ui", KIND_DATA_FRAME, wire_text("/ui/x") + be32(1) + member, "/ui/x"},
        {"a field into /macros", KIND_FIELD, wire_text("/macros/go") + one_int(1), "/macros/go"},
        {"a length beyond its bytes", KIND_FIELD, wire_text("f") + std::string("\0\1", 2) + be32(3) + be32(12) + be32(1),
         "f"},
        {"an image claiming 2^30 bytes", KIND_IMAGE,
         wire_text("img") + be32(0) + be32(1u << 15) + be32(1u << 15) + be32(0) + be32(8) + be32(1) + be32(0) + "xx",
         "img"},
        {"a null name", KIND_FIELD, be32(0) + one_int(1), nullptr},
    };
    ASSERT_EQ(0, make_directory(sys(), "/ui"));
    for (const stream_case &c : cases) {
        SCOPED_TRACE(c.what);
        offer(c.kind, c.bytes);
        EXPECT_EQ(ERR_SOCKET_RECEIVE, take("receive -a * -sout st"));
        EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
        if (c.must_not_exist) {
            EXPECT_FALSE(exists(c.must_not_exist));
        }
    }
    // The same engine still takes a sound item, and the fake peer kept one id.
    offer(KIND_FIELD, wire_text("fine") + one_int(42));
    ASSERT_EQ(0, take("receive -a * -sout st -idout i -nout n -tout t"));
    EXPECT_EQ((std::vector<int32_t>{42}), ints_at("fine"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("i"));
    EXPECT_EQ((std::vector<std::string>{"fine"}), strings_at("n"));
    EXPECT_EQ((std::vector<int32_t>{101}), ints_at("t"));
    EXPECT_EQ(1u, peer_table()->size());
}

// A receive that fails leaves no half item in the way of the next one: the
// same item received again under that name arrives whole.
TEST_F(HostilePeer, AFailedReceiveLeavesNoHalfItem)
{
    const std::string member = std::string("\0\x65", 2) + wire_text("a") + one_int(1);
    const std::string one_float = std::string("\0\2", 2) + be32(1) + be32(4) + be32(0x3F800000);
    const std::string float_class = std::string("\0\xC9", 2) + wire_text("k") + one_float;
    const std::string int_class = std::string("\0\xC9", 2) + wire_text("k") + one_int(0);
    struct failed_case {
        const char *name;
        int kind;
        std::string failing;
        std::string sound;
    };
    const failed_case cases[] = {
        {"fr1", KIND_DATA_FRAME, wire_text("fr1") + be32(3) + member + std::string("\0\x65", 2),
         wire_text("fr1") + be32(1) + member},
        {"fr2", KIND_DATA_FRAME, wire_text("fr2") + be32(2) + member + member, wire_text("fr2") + be32(1) + member},
        {"cl1", KIND_CLASS_DATA, wire_text("cl1") + be32(1) + float_class, wire_text("cl1") + be32(1) + int_class},
    };
    for (const failed_case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.kind, c.failing);
        EXPECT_NE(0, take("receive -a * -sout st"));
        EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
        EXPECT_FALSE(exists(c.name));
        offer(c.kind, c.sound);
        ASSERT_EQ(0, take("receive -a * -sout st"));
        EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st"));
        EXPECT_EQ((std::vector<std::string>{c.name[0] == 'c' ? "k" : "a"}), members_of(c.name));
    }
}

// A name a peer chose that holds a control character (an item's or a frame
// member's) is refused, and the refusal writes it out: nothing of it
// reaches the console raw, so it can fake no line and send no terminal
// sequence.
TEST_F(HostilePeer, NamesWithControlCharactersAreRefusedAndShownWrittenOut)
{
    const auto member_named = [](const std::string &name) {
        return wire_text("fr") + be32(1) + std::string("\0\x65", 2) + wire_text(name) + one_int(1);
    };
    struct name_case {
        const char *what;
        int kind;
        std::string bytes;
        const char *shown;
    };
    const name_case cases[] = {
        {"a line of its own", KIND_FIELD, wire_text("x\nError -100: Entry exists") + one_int(1),
         "name \"x\\nError -100: Entry exists\""},
        {"a carriage return", KIND_FIELD, wire_text("x\rfake") + one_int(1), "name \"x\\rfake\""},
        {"clear screen", KIND_FIELD, wire_text("x\x1b[2J") + one_int(1), "name \"x\\x1b[2J\""},
        {"window title", KIND_FIELD, wire_text("x\x1b]0;owned\a") + one_int(1), "name \"x\\x1b]0;owned\\x07\""},
        {"delete", KIND_FIELD, wire_text("x\x7f") + one_int(1), "name \"x\\x7f\""},
        {"a tab", KIND_FIELD, wire_text("x\ty") + one_int(1), "name \"x\\ty\""},
        {"a C1 control in UTF-8", KIND_FIELD, wire_text("x\xc2\x9b" "2J") + one_int(1), "name \"x\\xc2\\x9b2J\""},
        {"a macro's name", KIND_MACRO, wire_text("m\x1b[2J.cmd") + std::string("\0\3", 2) + be32(1) + wire_text("0"),
         "name \"m\\x1b[2J.cmd\""},
        {"a member's name", KIND_DATA_FRAME, member_named("m\x1b[2J"), "member name \"m\\x1b[2J\""},
        {"a backslash beside them", KIND_FIELD, wire_text("a\\x1b\x1b") + one_int(1), "name \"a\\\\x1b\\x1b\""},
    };
    for (const name_case &c : cases) {
        SCOPED_TRACE(c.what);
        offer(c.kind, c.bytes);
        const char *line = c.kind == KIND_MACRO ? "receive -m * -sout st" : "receive -a * -sout st";
        const std::vector<std::string> said = take_printed(line);
        EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
        std::string all;
        for (std::string text : said) {
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            EXPECT_FALSE(has_control_characters(text)) << text;
            all += text + "|";
        }
        EXPECT_NE(std::string::npos, all.find("Returned error -1404")) << all;
        EXPECT_NE(std::string::npos, all.find(std::string("Refused the ") + c.shown + " sent by the peer")) << all;
    }
    EXPECT_FALSE(exists("fr"));
}

// -nout names what was received, and nothing once a receive took nothing.
TEST_F(HostilePeer, AReceiveThatTakesNothingClearsTheName)
{
    offer(KIND_FIELD, wire_text("first") + one_int(1));
    ASSERT_EQ(0, take("receive -a * -sout st -nout n"));
    EXPECT_EQ((std::vector<std::string>{"first"}), strings_at("n"));
    EXPECT_EQ(0, run("receive -a * -sout st -nout n"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st"));
    EXPECT_EQ((std::vector<std::string>{""}), strings_at("n"));

    offer(KIND_FIELD, wire_text("second") + one_int(2));
    ASSERT_EQ(0, take("receive -a * -sout st -nout n"));
    EXPECT_EQ((std::vector<std::string>{"second"}), strings_at("n"));
    offer(KIND_FIELD, wire_text("third") + std::string("\0\1", 2) + be32(3));
    EXPECT_EQ(ERR_SOCKET_RECEIVE, take("receive -a * -sout st -nout n"));
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    EXPECT_EQ((std::vector<std::string>{""}), strings_at("n"));
}

// A macro received from a peer never runs in place of a local command file
// of its name, even when its first line is the file's time; with no such
// file it runs as received.
TEST_F(HostilePeer, AReceivedMacroDoesNotStandInForACommandFile)
{
    ScratchDir dir;
    const std::string file = dir.write("dir/proc.cmd", "setdata -f from_file -vals 0=1; -len 1 -t int\n");
    const long file_time = 1234567890;
    dir.set_mtime("dir/proc.cmd", file_time);
    const auto macro_of = [](const std::string &name, const std::string &time) {
        return wire_text(name) + std::string("\0\3", 2) + be32(2) + wire_text(time) +
               wire_text("setdata -f from_peer -vals 0=1; -len 1 -t int");
    };
    offer(KIND_MACRO, macro_of("proc.cmd", std::to_string(file_time)));
    ASSERT_EQ(0, take("receive -m * -sout st"));
    ASSERT_TRUE(exists("/macros/proc_cmd"));
    EXPECT_EQ(0, KernelHost::run("runcmd " + file).result);
    EXPECT_TRUE(exists("from_file"));
    EXPECT_FALSE(exists("from_peer"));
    // Once read, the file's text is what runs again.
    remove_path(sys(), "from_file");
    EXPECT_EQ(0, KernelHost::run("runcmd " + file).result);
    EXPECT_TRUE(exists("from_file"));
    EXPECT_FALSE(exists("from_peer"));

    offer(KIND_MACRO, macro_of("only_here.cmd", "0"));
    ASSERT_EQ(0, take("receive -m * -sout st"));
    EXPECT_EQ(0, KernelHost::run("runcmd only_here.cmd").result);
    EXPECT_TRUE(exists("from_peer"));
}

TEST_F(HostilePeer, AnIdTakesOnlyOffersOfItsOwnPeer)
{
    fake_peer other;
    add_ints("t", "ID", {5, 6});
    add_strings("t", "IP", {std::string("127.0.0.1"), std::string("127.0.0.1")});
    add_ints("t", "PORT", {other.port(), peer.port()});
    ASSERT_EQ(0, run("remoteinit -p 0 -d t"));
    offer(KIND_FIELD, wire_text("from_peer") + one_int(7));
    // Peer 5 is another instance: the queued offer is not its.
    EXPECT_EQ(0, run("receive -a * -id 5 -sout st"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st"));
    ASSERT_EQ(0, take("receive -a * -id 6 -sout st -idout i"));
    EXPECT_EQ((std::vector<int32_t>{6}), ints_at("i"));
    EXPECT_EQ((std::vector<int32_t>{7}), ints_at("from_peer"));
}

// An offer made to a port where nobody listens stands first in the queue:
// receiveb drops it and takes the sound offer behind it.
TEST_F(HostilePeer, ADeadOfferDoesNotBlockTheOnesAfterIt)
{
    uint16_t dead_port;
    {
        socket_fd gone(open_tcp_listener(loopback_address));
        dead_port = static_cast<uint16_t>(local_port(gone.get()));
    }
    fake_peer dead;
    dead.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(dead.port()), port_word(dead_port)}},
              engine_service().service_port());
    received_datagram ack;
    ASSERT_TRUE(dead.receive(&ack));
    offer(KIND_FIELD, wire_text("sound") + one_int(9));
    ASSERT_EQ(0, take("receiveb -a * -sout st"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st"));
    EXPECT_EQ((std::vector<int32_t>{9}), ints_at("sound"));
}

// A peer that acknowledges an offer with a status no service sends: the
// status written is one of the four the words know (2, nothing happened).
TEST_F(HostilePeer, AnUnknownAcknowledgementIsNoStatusOfItsOwn)
{
    add_ints("t", "ID", {0});
    add_strings("t", "IP", {std::string("127.0.0.1")});
    add_ints("t", "PORT", {peer.port()});
    add_ints("x", "v", {1, 2});
    ASSERT_EQ(0, run("remoteinit -p 0 -d t"));
    for (int16_t status : {int16_t{17}, int16_t{-1}}) {
        SCOPED_TRACE(status);
        server = std::thread([this, status] {
            received_datagram dg;
            if (peer.receive(&dg, 5000))
                peer.send(datagram{DG_ACK, {status, 0, 0}}, dg.from_port);
        });
        EXPECT_EQ(0, take("send -d x -id 0 -sout st"));
        EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st"));
    }
}

// A peer that drops a queued offer says so: send and sendb then end at once
// with status 2, as when nobody waits, instead of waiting for a connect.
TEST_F(HostilePeer, AnOfferThePeerDropsEndsWithStatus2)
{
    add_ints("t", "ID", {0});
    add_strings("t", "IP", {std::string("127.0.0.1")});
    add_ints("t", "PORT", {peer.port()});
    add_ints("x", "v", {1, 2});
    ASSERT_EQ(0, run("remoteinit -p 0 -d t"));
    for (const char *line : {"sendb -d x -id 0 -sout st", "send -d x -id 0 -sout st"}) {
        SCOPED_TRACE(line);
        std::atomic<bool> ended{false};
        server = std::thread([this, &ended] {
            received_datagram dg;
            if (!peer.receive(&dg, 5000))
                return;
            peer.send(datagram{DG_ACK, {ACK_QUEUED, 0, 0}}, dg.from_port);
            peer.send(datagram{DG_ACK, {ACK_NOT_WAITED_FOR, 0, 0}}, engine_service().service_port());
            const int64_t deadline = steady_now_ms() + 3000;
            while (!ended && steady_now_ms() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!ended) {
                // Let the offer go, so that the test ends.
                socket_fd release(connect_tcp(loopback_address, word_port(dg.decoded.words[2]), 1000));
            }
        });
        const int64_t start = steady_now_ms();
        const int rc = run(line);
        ended = true;
        server.join();
        EXPECT_EQ(0, rc);
        EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st"));
        EXPECT_LT(steady_now_ms() - start, 2000);
    }
}

// One host floods the engine with silent offers, 200 a second, while
// receiveb waits; a real offer from another address a second later is taken
// at once, though a connect may wait 5 s.
TEST_F(HostilePeer, ReceivebTakesARealOfferWhileSilentOnesFloodIn)
{
    silent_flood flood(engine_service().service_port(), KIND_FIELD, 0, 200);
    auto received = std::async(std::launch::async, [this] { return run("receiveb -a * -sout st"); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    offer(KIND_FIELD, wire_text("real") + one_int(3), 8000);
    const int64_t offered = steady_now_ms();
    const bool ended = received.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    const int64_t took = steady_now_ms() - offered;
    flood.stop();
    EXPECT_TRUE(ended) << "the real offer was starved or pushed out";
    if (!ended) {
        // The flood's port refuses now, so the queue drains; once the real
        // sender gave up, a second offer ends a receive still waiting.
        server.join();
        if (received.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            offer(KIND_FIELD, wire_text("spare") + one_int(4), 8000);
    }
    EXPECT_EQ(0, received.get());
    if (server.joinable())
        server.join();
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st"));
    EXPECT_EQ((std::vector<int32_t>{3}), ints_at("real"));
    EXPECT_LT(took, 1500);
}

// Names a peer sends beyond what this engine keeps are refused with their
// length and the limit; up to the limit, and a long name the receiver
// replaces by its own, they pass.
TEST_F(HostilePeer, LongNamesAreRefusedNamingTheirLengthAndTheLimit)
{
    const std::string name_256(256, 'n');
    const std::string name_5k(5120, 'n');
    const auto frame_with_member = [](const std::string &member) {
        return wire_text("fr") + be32(1) + std::string("\0\x65", 2) + wire_text(member) + one_int(1);
    };
    const std::string image_head = be32(1) + be32(1) + be32(0) + be32(8) + be32(1) + be32(0);
    struct long_name_case {
        const char *what;
        int kind;
        std::string bytes;
        const char *line;
        const char *said;
    };
    const long_name_case cases[] = {
        {"a name of 256 bytes", KIND_FIELD, wire_text(name_256) + one_int(1), "receive -a * -sout st",
         "sent by the peer: 256 bytes long, and a received item's name takes at most 255 bytes"},
        {"a name of 5 KB", KIND_FIELD, wire_text(name_5k) + one_int(1), "receive -a * -sout st",
         "Refused the name of 5120 bytes sent by the peer: a received item's name takes at most 255 bytes"},
        {"a name of 5 KB for an item named here", KIND_FIELD, wire_text(name_5k) + one_int(1),
         "receive -f got -sout st",
         "Refused the name of 5120 bytes sent by the peer: a name from a peer takes at most 4095 bytes"},
        {"a member name of 5 KB", KIND_DATA_FRAME, frame_with_member(std::string(5120, 'm')),
         "receive -a * -sout st",
         "Refused the member name of 5120 bytes sent by the peer: a name from a peer takes at most 4095 bytes"},
        {"a macro named 300 bytes after its folder", KIND_MACRO,
         wire_text("dir/" + std::string(300, 'm')) + std::string("\0\3", 2) + be32(1) + wire_text("0"),
         "receive -m * -sout st",
         "300 bytes long, and a received macro's name after its last \"/\" takes at most 255 bytes"},
        {"an image's file name of 5 KB", KIND_IMAGE, wire_text("img") + wire_text(name_5k) + image_head,
         "receive -i * -sout st",
         "Refused the image file name of 5120 bytes sent by the peer: a name from a peer takes at most 4095 bytes"},
    };
    for (const long_name_case &c : cases) {
        SCOPED_TRACE(c.what);
        offer(c.kind, c.bytes);
        std::string all;
        for (const std::string &text : take_printed(c.line))
            all += text;
        EXPECT_NE(std::string::npos, all.find("Returned error -1404")) << all;
        EXPECT_NE(std::string::npos, all.find(c.said)) << all;
        EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    }
    EXPECT_FALSE(exists("got"));
    EXPECT_FALSE(exists("fr"));

    // A frame's own name may take 255 bytes (a field's the name space holds
    // to less, and says so).
    const std::string name_255(255, 'n');
    offer(KIND_DATA_FRAME, wire_text(name_255) + be32(0));
    ASSERT_EQ(0, take("receive -a * -sout st"));
    EXPECT_TRUE(exists(name_255.c_str()));
    offer(KIND_FIELD, wire_text(std::string(4095, 'n')) + one_int(6));
    ASSERT_EQ(0, take("receive -f kept -sout st"));
    EXPECT_EQ((std::vector<int32_t>{6}), ints_at("kept"));
}

// A receive whose connects all fail says why instead of "Socket creation
// failed" alone: how many timed out (the sender of such an offer is told
// it was dropped) and how many were refused.
TEST_F(HostilePeer, AReceiveWhoseConnectsFailSaysWhy)
{
    uint16_t dead_port;
    {
        socket_fd gone(open_tcp_listener(loopback_address));
        dead_port = static_cast<uint16_t>(local_port(gone.get()));
    }
    silent_port silent;
    fake_peer dead, quiet;
    for (auto [sender, transfer_port] : {std::pair<fake_peer *, uint16_t>{&dead, dead_port}, {&quiet, silent.port}}) {
        sender->send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(sender->port()), port_word(transfer_port)}},
                     engine_service().service_port());
        received_datagram ack;
        ASSERT_TRUE(sender->receive(&ack));
        ASSERT_EQ(ACK_QUEUED, ack.decoded.words[0]);
    }
    std::string all;
    for (const std::string &text : KernelHost::run("receive -a * -sout st").printed)
        all += text;
    EXPECT_NE(std::string::npos, all.find("Returned error -1402")) << all;
    EXPECT_NE(std::string::npos, all.find("No sender answered the connect to its offer: 1 connect timed out "
                                          "(each has 5 s), 1 was refused (the sender no longer waits)"))
        << all;
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    received_datagram told;
    ASSERT_TRUE(quiet.receive(&told, 1000));
    EXPECT_EQ(DG_ACK, told.decoded.type);
    EXPECT_EQ(ACK_NOT_WAITED_FOR, told.decoded.words[0]);
    EXPECT_FALSE(dead.receive(&told, 100));
}

TEST_F(HostilePeer, ANonBlockingOfferMeetsAWaitingReceive)
{
    socket_fd listener(open_tcp_listener(loopback_address));
    int transfer_port = local_port(listener.get());
    ASSERT_GT(transfer_port, 0);
    const std::string bytes = wire_text("met") + one_int(5);
    server = std::thread([this, transfer_port, fd = listener.release(), bytes] {
        // Offer only once the engine's take runs: it answers queries then.
        int64_t deadline = steady_now_ms() + 10000;
        bool taking = false;
        while (!taking && steady_now_ms() < deadline) {
            peer.send(datagram{DG_QUERY, {KIND_FIELD, port_word(peer.port()), 0}}, engine_service().service_port());
            received_datagram answer;
            taking = peer.receive(&answer, 50) && answer.complete && answer.decoded.type == DG_ANSWER;
        }
        peer.send(datagram{DG_OFFER, {KIND_FIELD, port_word(peer.port()), port_word(static_cast<uint16_t>(transfer_port))}},
                  engine_service().service_port());
        socket_fd l(fd);
        socket_fd c(accept_from(l.get(), loopback_address));
        if (c.valid())
            send(c.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    });
    ASSERT_EQ(0, take("receiveb -f * -sout st"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("st"));
    EXPECT_EQ((std::vector<int32_t>{5}), ints_at("met"));
}

}  // namespace
}  // namespace ril

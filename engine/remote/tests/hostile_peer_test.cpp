// A peer made of raw sockets on 127.0.0.1 offers items to the engine's own
// service and feeds what it likes through the connection: the engine refuses
// bad streams with -1404, creates nothing, and goes on working.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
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

    // How the fake peer's side of a transfer ends once its bytes went.
    enum ending {
        close_at_end,  // it closes the connection, as when its process ends
        await_end,     // it waits for the taker to end it (how: taker_ended)
    };

    // Offers an item of the kind from the fake peer (a blocking offer, so it
    // is queued though nobody waits), then serves `bytes` to whoever connects
    // within accept_ms (negative: without limit). Notices of refused items
    // that came before are dropped first.
    void offer(int kind, const std::string &bytes, int accept_ms = -1, ending end = close_at_end)
    {
        drain_notices();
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
        taker_ended = 0;
        server = std::thread([this, fd = listener.release(), bytes, accept_ms, end] {
            socket_fd l(fd);
            socket_fd c(accept_from(l.get(), loopback_address, accept_ms));
            if (!c.valid())
                return;
            send(c.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (end == await_end)
                taker_ended = wait_for_close(c.get(), 10000);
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
    // As take_printed, the texts joined.
    std::string take_said(const char *line) { return joined(take_printed(line)); }
    static std::string joined(const std::vector<std::string> &texts)
    {
        std::string all;
        for (const std::string &text : texts)
            all += text;
        return all;
    }
    // Takes the offer with the line, which must fail with -1404, say `said`
    // on its detail line and write status 0.
    void expect_receive_refused(const char *line, const std::string &said)
    {
        const std::string all = take_said(line);
        EXPECT_NE(std::string::npos, all.find("Returned error -1404")) << all;
        EXPECT_NE(std::string::npos, all.find(said)) << all;
        EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    }

    // Waits for the engine's offer to the fake peer and acknowledges it as
    // queued; false when none came.
    bool accept_offer(received_datagram *offer)
    {
        if (!peer.receive(offer, 5000))
            return false;
        peer.send(datagram{DG_ACK, {ACK_QUEUED, 0, 0}}, offer->from_port);
        return true;
    }

    // Gives the fake peer id 0 in the engine's peer table.
    void name_the_fake_peer()
    {
        add_ints("t", "ID", {0});
        add_strings("t", "IP", {std::string("127.0.0.1")});
        add_ints("t", "PORT", {peer.port()});
        ASSERT_EQ(0, run("remoteinit -p 0 -d t"));
    }

    // The engine's words to the fake peer that it dropped an offer (an
    // acknowledgement saying nobody waits) that came so far.
    int drain_notices()
    {
        int notices = 0;
        received_datagram dg;
        while (peer.receive(&dg, 0))
            notices += dg.decoded.type == DG_ACK && dg.decoded.words[0] == ACK_NOT_WAITED_FOR;
        return notices;
    }

    fake_peer peer;
    std::thread server;
    std::atomic<int> taker_ended{0};  // with await_end: wait_for_close's answer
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
    name_the_fake_peer();
    add_ints("x", "v", {1, 2});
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

// A sendb whose offer no acknowledgement answers (each datagram lost, as
// in a receive buffer a burst keeps full) says so in the code's own text,
// not as a socket that could not be made; the offer went more than once.
TEST_F(HostilePeer, AnUnacknowledgedSendbSaysSo)
{
    name_the_fake_peer();
    add_ints("x", "v", {1, 2});
    const std::string all = joined(KernelHost::run("sendb -d x -id 0 -sout st").printed);
    EXPECT_NE(std::string::npos, all.find("Returned error -1411: The peer did not acknowledge the offer")) << all;
    EXPECT_NE(std::string::npos, all.find("No acknowledgement of the offer came from the peer at 127.0.0.1 port " +
                                          std::to_string(peer.port()) + " within 5 s"))
        << all;
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    std::vector<std::vector<unsigned char>> offers;
    received_datagram dg;
    while (peer.receive(&dg, 0))
        offers.push_back(dg.bytes);
    ASSERT_GT(offers.size(), 1u);
    for (const auto &bytes : offers)
        EXPECT_EQ(offers[0], bytes);
}

// A peer that drops a queued offer says so: send and sendb then end at once
// with status 2, as when nobody waits, instead of waiting for a connect.
TEST_F(HostilePeer, AnOfferThePeerDropsEndsWithStatus2)
{
    name_the_fake_peer();
    add_ints("x", "v", {1, 2});
    for (const char *line : {"sendb -d x -id 0 -sout st", "send -d x -id 0 -sout st"}) {
        SCOPED_TRACE(line);
        std::atomic<bool> ended{false};
        server = std::thread([this, &ended] {
            received_datagram dg;
            if (!accept_offer(&dg))
                return;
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
        expect_receive_refused(c.line, c.said);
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

// A receive whose connects all fail says so, not "Socket creation failed",
// and why: how many timed out (the sender of such an offer is told it was
// dropped) and how many were refused.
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
    EXPECT_NE(std::string::npos, all.find("Returned error -1412: No sender of a pending offer answered")) << all;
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

// A late copy of an offer already taken (its acknowledgement was slow, and
// the sender sent it again) is queued once more; the next receive finds its
// sender gone: that is no socket failure, and the receive says so, the
// connect refused on its detail line. The stale offer is gone after it.
TEST_F(HostilePeer, ALateCopyOfATakenOfferIsToldAsASenderGone)
{
    socket_fd listener(open_tcp_listener(loopback_address));
    const uint16_t transfer_port = static_cast<uint16_t>(local_port(listener.get()));
    const datagram offered{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(peer.port()), port_word(transfer_port)}};
    peer.send(offered, engine_service().service_port());
    received_datagram ack;
    ASSERT_TRUE(peer.receive(&ack));
    server = std::thread([fd = listener.release()] {
        socket_fd l(fd);
        socket_fd c(accept_from(l.get(), loopback_address, 10000));
        const std::string bytes = wire_text("once") + one_int(3);
        if (c.valid())
            send(c.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    });
    ASSERT_EQ(0, take("receive -f * -sout st"));
    EXPECT_EQ((std::vector<int32_t>{3}), ints_at("once"));
    peer.send(offered, engine_service().service_port());  // the late copy; its listener closed
    ASSERT_TRUE(peer.receive(&ack));
    const std::string all = take_said("receive -a * -sout st");
    EXPECT_NE(std::string::npos, all.find("Returned error -1412: No sender of a pending offer answered")) << all;
    EXPECT_NE(std::string::npos, all.find("1 was refused (the sender no longer waits)")) << all;
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
    EXPECT_EQ(0, take("receive -a * -sout st"));
    EXPECT_EQ((std::vector<int32_t>{2}), ints_at("st"));
}

// A receive loop whose first item takes longer to arrive than the time a
// finished take's filter still counts: the blocking offers of many real
// senders that come while that item is read are awaited, not capped as
// unsolicited ones (dropping some and leaving the loop to wait for ever),
// and every one is taken.
TEST_F(HostilePeer, OffersComingWhileASlowItemIsReadAreAllTaken)
{
    static constexpr int senders = 72;  // more than the unsolicited offers kept
    static constexpr int item_ms = 6500;  // longer than the engine's reply time
    static constexpr int offers_at_ms = 5600;
    allow_open_files(16 * senders + 1024);
    const uint16_t engine_port = engine_service().service_port();

    // The slow first item: its name at once, its value after item_ms.
    socket_fd slow_listener(open_tcp_listener(loopback_address));
    const uint16_t slow_port = static_cast<uint16_t>(local_port(slow_listener.get()));
    peer.send(datagram{DG_BLOCKING_OFFER, {KIND_FIELD, port_word(peer.port()), port_word(slow_port)}}, engine_port);
    received_datagram ack;
    ASSERT_TRUE(peer.receive(&ack));
    server = std::thread([fd = slow_listener.release()] {
        socket_fd l(fd);
        socket_fd c(accept_from(l.get(), loopback_address, 10000));
        if (!c.valid())
            return;
        const std::string name = wire_text("slow");
        const std::string value = one_int(1);
        send(c.get(), name.data(), name.size(), MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(item_ms));
        send(c.get(), value.data(), value.size(), MSG_NOSIGNAL);
    });

    // Engines that each offer one field while the slow item is read.
    rendezvous_config config = test_config({});
    config.reply_timeout_ms = 2000;
    std::vector<std::unique_ptr<RendezvousService>> engines;
    for (int e = 0; e < senders; e++) {
        engines.push_back(std::make_unique<RendezvousService>(config));
        ASSERT_EQ(0, engines.back()->start_service(0));
    }
    std::vector<std::future<int>> given;
    for (int e = 0; e < senders; e++)
        given.push_back(std::async(std::launch::async, [engine = engines[static_cast<size_t>(e)].get(), e, engine_port] {
            std::this_thread::sleep_for(std::chrono::milliseconds(offers_at_ms));
            offer_result r = ril::offer(*engine, loopback_address, engine_port, KIND_FIELD, true);
            socket_fd end(r.fd);
            if (r.fd >= 0) {
                const std::string bytes = wire_text("f" + std::to_string(e)) + one_int(static_cast<uint32_t>(e));
                send(r.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                wait_for_close(r.fd, 10000);
            }
            return r.status;
        }));

    ASSERT_EQ(0, take("receiveb -f * -sout st"));
    EXPECT_EQ((std::vector<int32_t>{1}), ints_at("slow"));
    // The loop, bounded: receives until every sender's item came, or the
    // offers are over.
    int taken = 0;
    const int64_t deadline = steady_now_ms() + 15000;
    while (taken < senders && steady_now_ms() < deadline) {
        ASSERT_EQ(0, run("receive -f * -sout st"));
        if (ints_at("st") == std::vector<int32_t>{1})
            taken++;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int connected = 0;
    for (auto &g : given)
        connected += g.get() == XFER_CONNECTED;
    EXPECT_EQ(senders, taken);
    EXPECT_EQ(senders, connected) << senders - connected << " senders were told nobody waits";
    for (int e = 0; e < senders; e += 17)
        EXPECT_TRUE(exists("f" + std::to_string(e))) << e;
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

// A stream the engine refuses, or one that breaks off, says on the detail
// line under -1404 what was refused or what happened: a head that claims
// gigabytes is refused unread, a count that lies shows where the stream
// ended, and a sender that stalls or is killed mid-transfer is named so.
TEST_F(HostilePeer, RefusalsAndBreaksSayWhatHappened)
{
    set_transfer_stall_ms(200);
    const std::string member = std::string("\0\x65", 2) + wire_text("a") + one_int(1);
    const std::string three_ints_head = std::string("\0\1", 2) + be32(3) + be32(12);
    const std::string dims_2_by_3 = std::string("\0\1", 2) + be32(2) + be32(8) + be32(2) + be32(3);
    const std::string float_row = std::string("\0\2", 2) + be32(3) + be32(12) + be32(0) + be32(0) + be32(0);
    // How a break reads: the bytes that came, where the reader was, why.
    const auto broke = [this](const std::string &bytes, const std::string &rest) {
        return "The transfer from the peer at 127.0.0.1 port " + std::to_string(peer.port()) + " broke off after " +
               std::to_string(bytes.size()) + " bytes " + rest;
    };
    struct stream_case {
        const char *what;
        int kind;
        std::string bytes;
        ending end;
        std::string said;
    };
    const std::string lying_frame = wire_text("fr") + be32(0xFFFFFFFF) + member;
    const std::string lying_ints = wire_text("f") + three_ints_head + be32(1);
    const std::string lying_texts = wire_text("f") + std::string("\0\3", 2) + be32(9) + wire_text("a");
    const std::string lying_matrix = wire_text("mx") + dims_2_by_3 + float_row;
    const std::string killed_in_frame = wire_text("fr") + be32(3) + member + std::string("\0\x65", 2) + wire_text("b");
    const stream_case cases[] = {
        {"a frame of 2^32-1 members", KIND_DATA_FRAME, lying_frame, close_at_end,
         broke(lying_frame, "(in member 2 of the 4294967295 the frame announced): the peer closed the connection")},
        {"an int field of 2^30-1 values", KIND_FIELD, wire_text("f") + std::string("\0\1", 2) + be32((1u << 30) - 1),
         close_at_end, "Refused a field of 1073741823 values sent by the peer: a field takes at most 268435456 values"},
        {"a float field of 2^30-1 values", KIND_FIELD, wire_text("f") + std::string("\0\2", 2) + be32((1u << 30) - 1),
         close_at_end, "Refused a field of 1073741823 values sent by the peer: a field takes at most 268435456 values"},
        {"a string field of 2^31-1 texts", KIND_FIELD, wire_text("f") + std::string("\0\3", 2) + be32((1u << 31) - 1),
         close_at_end, "Refused a field of 2147483647 values sent by the peer: a field takes at most 268435456 values"},
        {"a text of 4 GB", KIND_FIELD, wire_text("f") + std::string("\0\3", 2) + be32(1) + be32(0xFFFFFFFF),
         close_at_end, "Refused a text of 4294967295 bytes sent by the peer: a text takes at most 16777216 bytes"},
        {"a block shorter than its count", KIND_FIELD, wire_text("f") + std::string("\0\1", 2) + be32(3) + be32(8),
         close_at_end, "Refused a field of 3 values in a block of 8 bytes sent by the peer: 3 values take 12 bytes"},
        {"values fewer than their count", KIND_FIELD, lying_ints, close_at_end,
         broke(lying_ints, "(in the 3 values the field announced): the peer closed the connection")},
        {"texts fewer than their count", KIND_FIELD, lying_texts, close_at_end,
         broke(lying_texts, "(in text 2 of the 9 the field announced): the peer closed the connection")},
        {"rows fewer than the dimensions", KIND_MATRIX, lying_matrix, close_at_end,
         broke(lying_matrix, "(in row 2 of the 2 the matrix announced): the peer closed the connection")},
        {"a member of usage 7", KIND_DATA_FRAME, wire_text("fr") + be32(1) + std::string("\0\7", 2), close_at_end,
         "Refused a member of usage 7 sent by the peer: a member is a field (101) or a class (201)"},
        {"a sender killed in the middle of a frame", KIND_DATA_FRAME, killed_in_frame, close_at_end,
         broke(killed_in_frame, "(in member 2 of the 3 the frame announced): the peer closed the connection")},
        {"a sender that stalls", KIND_FIELD, lying_ints, await_end,
         broke(lying_ints, "(in the 3 values the field announced): the peer sent nothing for 200 ms")},
    };
    for (const stream_case &c : cases) {
        SCOPED_TRACE(c.what);
        offer(c.kind, c.bytes, -1, c.end);
        expect_receive_refused("receive -a * -sout st", c.said);
    }
    EXPECT_FALSE(exists("fr"));
    EXPECT_FALSE(exists("f"));
    EXPECT_FALSE(exists("mx"));
}

// A taker that never reads: the send is cut after the stall time, and the
// detail line under -1403 says so.
TEST_F(HostilePeer, ASendToATakerThatNeverReadsSaysSo)
{
    set_transfer_stall_ms(200);
    name_the_fake_peer();
    add_floats("x", "v", std::vector<float>(1u << 18, 0.5f));  // 1 MB: more than the sockets hold
    std::atomic<bool> ended{false};
    server = std::thread([this, &ended] {
        received_datagram dg;
        if (!accept_offer(&dg))
            return;
        socket_fd taker(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        int small = 4096;
        setsockopt(taker.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(loopback_address);
        to.sin_port = htons(word_port(dg.decoded.words[2]));
        if (connect(taker.get(), reinterpret_cast<sockaddr *>(&to), sizeof to) != 0)
            return;
        const int64_t deadline = steady_now_ms() + 10000;
        while (!ended && steady_now_ms() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    line_run r = KernelHost::run("sendb -d x -id 0 -sout st");
    ended = true;
    server.join();
    const std::string all = joined(r.printed);
    EXPECT_NE(std::string::npos, all.find("Returned error -1403")) << all;
    EXPECT_NE(std::string::npos, all.find("The transfer to the peer at 127.0.0.1 port " + std::to_string(peer.port()) +
                                          " broke off after "))
        << all;
    EXPECT_NE(std::string::npos, all.find(" bytes: the peer took nothing for 200 ms")) << all;
    EXPECT_EQ((std::vector<int32_t>{0}), ints_at("st"));
}

// An item the engine takes but does not keep (its name exists here) is
// refused to its sender: it is told, as when its offer is dropped, and the
// connection is reset. An item it keeps ends with the connection closed,
// and no word.
TEST_F(HostilePeer, AnItemTheEngineRefusesIsRefusedToItsSender)
{
    add_ints("ex", "v", {1});
    const std::string member = std::string("\0\x65", 2) + wire_text("a") + one_int(1);
    offer(KIND_DATA_FRAME, wire_text("ex") + be32(1) + member, -1, await_end);
    EXPECT_EQ(ERR_ENTRY_EXISTS, take("receive -a * -sout st"));
    EXPECT_EQ(-1, taker_ended);
    EXPECT_EQ(1, drain_notices());
    EXPECT_EQ((std::vector<std::string>{"v"}), members_of("ex"));

    offer(KIND_FIELD, wire_text("fine") + one_int(2), -1, await_end);
    EXPECT_EQ(0, take("receive -a * -sout st"));
    EXPECT_EQ(1, taker_ended);
    EXPECT_EQ(0, drain_notices());
}

// The sender's side: sendb waits for the taker to end the connection. A
// taker that says it dropped the offer and resets the connection refused
// the item: status 2, as for a dropped offer. One that resets it without a
// word broke the transfer (-1403); one that closes it took the item, a
// stray word before notwithstanding.
TEST_F(HostilePeer, ASenderLearnsThatTheTakerRefusedItsItem)
{
    name_the_fake_peer();
    add_ints("x", "v", {1, 2});
    const std::string item = wire_text("x") + be32(1) + std::string("\0\x65", 2) + wire_text("v") +
                             std::string("\0\1", 2) + be32(2) + be32(8) + be32(1) + be32(2);
    enum taker_end { closes, refuses, resets, word_then_closes };
    struct end_case {
        const char *what;
        taker_end end;
        const char *said;  // null: the send succeeds
        int status;
    };
    const end_case cases[] = {
        {"the taker closes", closes, nullptr, XFER_CONNECTED},
        {"the taker refuses", refuses, nullptr, XFER_NOTHING},
        {"the taker resets without a word", resets,
         "Returned error -1403: Data send to socket failed  The transfer to the peer at 127.0.0.1 port ", XFER_FAILED},
        {"a word, then the taker closes", word_then_closes, nullptr, XFER_CONNECTED},
    };
    for (const end_case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string got;
        server = std::thread([this, &c, &item, &got] {
            received_datagram dg;
            if (!accept_offer(&dg))
                return;
            socket_fd taker(connect_tcp(loopback_address, word_port(dg.decoded.words[2]), 2000));
            while (got.size() < item.size() && wait_readable(taker.get(), 2000) == 1) {
                char bytes[256];
                const ssize_t n = recv(taker.get(), bytes, sizeof bytes, 0);
                if (n <= 0)
                    break;
                got.append(bytes, static_cast<size_t>(n));
            }
            if (c.end == refuses || c.end == word_then_closes)
                peer.send(datagram{DG_ACK, {ACK_NOT_WAITED_FOR, 0, 0}}, engine_service().service_port());
            if (c.end == refuses || c.end == resets)
                reset_on_close(taker.get());
        });
        line_run r = KernelHost::run("sendb -d x -id 0 -sout st");
        server.join();
        EXPECT_EQ(item, got);
        EXPECT_EQ((std::vector<int32_t>{c.status}), ints_at("st"));
        const std::string all = joined(r.printed);
        if (c.said) {
            EXPECT_NE(std::string::npos, all.find(c.said)) << all;
            EXPECT_NE(std::string::npos, all.find("the connection broke (Connection reset by peer)")) << all;
        } else {
            EXPECT_EQ(0, r.result) << all;
        }
    }
}

}  // namespace
}  // namespace ril

